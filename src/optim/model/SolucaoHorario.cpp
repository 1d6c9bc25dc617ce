/*
 * Owns the class, teacher and room timetables of one solution, together with its subject groups,
 * spacing rules and the modules cut from the classes. Build derives the modules from the classes'
 * assignments. RefreshTurmas and GravaHorarios drop the modules first and clear m_bBuilt, so Build
 * has to run again before modules are used. Classes, teachers and rooms point to one another's
 * lessons and to modules, which is why the order of deletion matters throughout. Settings and the
 * test for active entries come from a TEpoca, either the solution's own or that of its TabHora.
 */
#include "optim/model/SolucaoHorario.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/DiscAtrib.h"
#include "model/EspacoDisc.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "optim/model/Modulo.h"
#include "platform/MessageHandler.h"
#include "store/Epoca.h"
#include "store/TabHora.h"

#include <algorithm>

CSolucaoHorario::CSolucaoHorario(TabHora* tabHora, TEpoca* epoca)
    : m_pTabHora(tabHora), m_pEpoca(epoca), m_Parametros(tabHora) {
    if (tabHora)
        m_Parametros = tabHora->GetParametros();
}

CSolucaoHorario::~CSolucaoHorario() {
    // Modules go while the classes and teachers still exist, because DeleteModulos empties their
    // module lists.
    DeleteModulos();
    // Groups and rules first: they unlink themselves from their members.
    for (GrupoDisc* grupo : m_Grupos)
        delete grupo;
    for (EspacoDiscEx* espaco : m_EspacosDiscEx)
        delete espaco;
    for (EspacoDisc* espaco : m_EspacosDisc)
        delete espaco;
    // Classes delete their assignments, which take their lessons out of the
    // teachers and rooms; those go last.
    for (TurmaHorario* turma : m_Turmas)
        delete turma;
    for (ProfessorHorario* professor : m_Professores)
        delete professor;
    for (SalaHorario* sala : m_Salas)
        delete sala;
}

// The epoch given at construction wins over the one of the TabHora. The result is null when
// neither exists, and callers have to test for it.
TEpoca* CSolucaoHorario::GetEpoca() const {
    if (m_pEpoca)
        return m_pEpoca;
    return m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
}

// The classes and teachers only point to modules, so their lists are emptied before the objects
// are deleted. A module may be in just one of the three lists, or it would be deleted twice.
// Clearing the lists at the end makes a repeated call harmless, which Build and the destructor
// rely on.
void CSolucaoHorario::DeleteModulos() {
    for (TurmaHorario* turma : m_Turmas)
        turma->ClearModulos();
    for (ProfessorHorario* professor : m_Professores)
        professor->ClearModulos();
    for (Modulo* modulo : m_Modulos)
        delete modulo;
    for (Modulo* modulo : m_ModulosFixos)
        delete modulo;
    for (Modulo* modulo : m_ModulosImpossiveis)
        delete modulo;
    m_Modulos.clear();
    m_ModulosFixos.clear();
    m_ModulosImpossiveis.clear();
}

// A linear search with an exact comparison, case included; the first match wins and null means not
// found. The searches for teachers and classes work the same way.
SalaHorario* CSolucaoHorario::FindSalaHorario(const QString& sigla) const {
    for (SalaHorario* sala : m_Salas) {
        if (sala->GetNome() == sigla)
            return sala;
    }
    return nullptr;
}

ProfessorHorario* CSolucaoHorario::FindProfessorHorario(int numero) const {
    for (ProfessorHorario* professor : m_Professores) {
        if (professor->GetNumero() == numero)
            return professor;
    }
    return nullptr;
}

TurmaHorario* CSolucaoHorario::FindTurmaHorario(const QString& sigla) const {
    for (TurmaHorario* turma : m_Turmas) {
        if (turma->GetNome() == sigla)
            return turma;
    }
    return nullptr;
}

// Only classes and teachers receive the lunch window; rooms are left out. Without an epoch the
// earlier settings stay.
void CSolucaoHorario::AplicaDefinicoesEpoca() {
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    for (TurmaHorario* turma : m_Turmas)
        turma->SetAlmoco(epoca->GetInicio_Almoco(), epoca->GetFim_Almoco(), epoca->GetDuracao_Almoco());
    for (ProfessorHorario* professor : m_Professores)
        professor->SetAlmoco(epoca->GetInicio_Almoco(), epoca->GetFim_Almoco(), epoca->GetDuracao_Almoco());
}

void CSolucaoHorario::MarcaHorasInactivas() {
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    // Hours count from 1. Both branches write, so running this again after the epoch's hours
    // changed also removes marks that no longer apply.
    auto marca = [epoca](TemHorario* horario) {
        for (int h = 1; h <= epoca->GetNumero_Horas(); ++h) {
            if (epoca->IsHoraMarcada(h))
                horario->ClearIntervalo(h);
            else
                horario->SetIntervalo(h);
        }
    };
    for (TurmaHorario* turma : m_Turmas)
        marca(turma);
    for (ProfessorHorario* professor : m_Professores)
        marca(professor);
    for (SalaHorario* sala : m_Salas)
        marca(sala);
}

void CSolucaoHorario::ResetDias(int dias, int horas) {
    for (TurmaHorario* turma : m_Turmas) {
        turma->SetDimensao(dias, horas);
        // Assignments carry grids of their own, which must keep the same size as the grid of their
        // class.
        for (DiscAtrib* disc : turma->GetDiscAtribs())
            disc->SetDimensao(dias, horas);
    }
    for (ProfessorHorario* professor : m_Professores)
        professor->SetDimensao(dias, horas);
    for (SalaHorario* sala : m_Salas)
        sala->SetDimensao(dias, horas);
}

void CSolucaoHorario::LoadFlagsImpressao() {
    CADODatabase* db = m_pTabHora ? m_pTabHora->GetDatabase() : nullptr;
    const TEpoca* epoca = GetEpoca();
    if (!db || !epoca)
        return;
    // Reads (key, Impressao) of one legend table and hands each row to apply.
    auto le = [db, epoca](const QString& tabela, const QString& chave, auto&& aplica) {
        CADORecordset rs(db);
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // they come only from the literals in the three calls below. The epoch number is bound.
        rs.Open(QStringLiteral("SELECT %1, Impressao FROM %2 WHERE NumEpoca=?").arg(chave, tabela),
                QVariantList{epoca->GetNumEpoca()});
        for (; !rs.IsEof(); rs.MoveNext()) {
            QVariant valor;
            // Declared inside the loop so that each row starts from false and cannot inherit the
            // flag of the row before.
            bool impressao = false;
            rs.GetFieldValue(chave, valor);
            rs.GetFieldValueBool(QStringLiteral("Impressao"), impressao);
            aplica(valor, impressao);
        }
        rs.Close();
    };
    // Rows for a class that is not in this solution are skipped, and a class without a row keeps
    // its present mark. The same holds for teachers and rooms below.
    le(QStringLiteral("LegendaTurmas"), QStringLiteral("Turma"), [this](const QVariant& v, bool impressao) {
        if (TurmaHorario* turma = FindTurmaHorario(v.toString()))
            turma->SetAlterado(impressao);
    });
    le(QStringLiteral("ObservacoesDocente"), QStringLiteral("NumDoc"),
       [this](const QVariant& v, bool impressao) {
           if (ProfessorHorario* professor = FindProfessorHorario(v.toInt()))
               professor->SetAlterado(impressao);
       });
    le(QStringLiteral("LegendaSalas"), QStringLiteral("Sala"), [this](const QVariant& v, bool impressao) {
        if (SalaHorario* sala = FindSalaHorario(v.toString()))
            sala->SetAlterado(impressao);
    });
}

// The highest sum over the classes, where an assignment without teachers still counts as 1:
// assignments with 0, 1 and 2 teachers give 1 + 1 + 2 = 4. Without classes the result is 0.
int CSolucaoHorario::GetMaxValorTurma() const {
    int maximo = 0;
    for (const TurmaHorario* turma : m_Turmas) {
        int soma = 0;
        for (const DiscAtrib* disc : turma->GetDiscAtribs())
            soma += std::max(1, disc->GetNumProfessores());
        maximo = std::max(maximo, soma);
    }
    return maximo;
}

int CSolucaoHorario::GetMaxValorProfessor() const {
    int maximo = 0;
    const TEpoca* epoca = GetEpoca();
    for (ProfessorHorario* professor : m_Professores) {
        // Only a teacher whose record is known to be inactive is skipped, and UpdateInfo is then
        // not called for it. Without an epoch, or without a Professor record, the teacher still
        // counts.
        if (epoca && professor->GetProfessor() && !professor->GetProfessor()->IsActiveInEpoca(epoca))
            continue;
        maximo = std::max(maximo, professor->UpdateInfo());
    }
    return maximo;
}

int CSolucaoHorario::GetMaxValorSala() const {
    int maximo = 0;
    for (const SalaHorario* sala : m_Salas)
        maximo = std::max(maximo, sala->CountProfessores());
    return maximo;
}

// The old rooms are deleted before the epoch is looked up, so without an epoch the solution ends
// up with no rooms. Pointers to the old SalaHorario objects, such as those held by modules, are
// invalid after this call.
void CSolucaoHorario::LoadSalas(const std::vector<Sala*>& salas) {
    for (SalaHorario* sala : m_Salas)
        delete sala;
    m_Salas.clear();
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    for (Sala* sala : salas) {
        if (sala && sala->IsActiveInEpoca(epoca))
            m_Salas.push_back(new SalaHorario(this, sala, epoca->GetNumero_Dias(), epoca->GetNumero_Horas()));
    }
}

void CSolucaoHorario::UpdateTurmas() {
    for (TurmaHorario* turma : m_Turmas)
        turma->CheckDuracoes();
}

// Empties all timetables and drops the entries that have no record or are not active in the epoch.
// Classes are handled before teachers and rooms because deleting a class takes its lessons out of
// those, so they must still exist. Without an epoch only entries lacking a record are dropped.
void CSolucaoHorario::RefreshTurmas() {
    DeleteModulos();
    const TEpoca* epoca = GetEpoca();
    // Runs backwards because erase moves the later entries down. With four entries, erasing index
    // 2 moves entry 3 to index 2, which has already been handled, and the loop goes on with 1. The
    // two loops below do the same.
    for (int i = static_cast<int>(m_Turmas.size()) - 1; i >= 0; --i) {
        TurmaHorario* turma = m_Turmas[static_cast<size_t>(i)];
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            disc->RemoveAulasDasSalas();
            disc->RemoveAllAulasETell();
            disc->SetColocadas(0);
        }
        turma->RemoveAllAulas();
        if (!turma->GetTurma() || (epoca && !turma->GetTurma()->IsActiveInEpoca(epoca))) {
            delete turma;
            m_Turmas.erase(m_Turmas.begin() + i);
        }
    }
    for (int i = static_cast<int>(m_Professores.size()) - 1; i >= 0; --i) {
        ProfessorHorario* professor = m_Professores[static_cast<size_t>(i)];
        professor->RemoveAllAulas();
        if (!professor->GetProfessor() || (epoca && !professor->GetProfessor()->IsActiveInEpoca(epoca))) {
            delete professor;
            m_Professores.erase(m_Professores.begin() + i);
        }
    }
    for (int i = static_cast<int>(m_Salas.size()) - 1; i >= 0; --i) {
        SalaHorario* sala = m_Salas[static_cast<size_t>(i)];
        sala->RemoveAllAulas();
        if (!sala->GetSala() || (epoca && !sala->GetSala()->IsActiveInEpoca(epoca))) {
            delete sala;
            m_Salas.erase(m_Salas.begin() + i);
        }
    }
    // The modules are gone and the lists may be shorter, so the solution counts as not built until
    // Build runs.
    m_bBuilt = false;
}

// Clears the change marks and the save marks on every level, since an assignment has marks apart
// from those of its class and a teacher has a second grid. Null entries are tolerated here.
void CSolucaoHorario::LimpaAlteracoes() {
    for (TurmaHorario* turma : m_Turmas) {
        if (!turma)
            continue;
        turma->GetGrelha()->ClearAlterado();
        turma->ClearGravar();
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            disc->GetGrelha()->ClearAlterado();
            disc->ClearGravar();
        }
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (!professor)
            continue;
        professor->GetGrelha()->ClearAlterado();
        professor->GetGrelhaApoio()->ClearAlterado();
        professor->ClearGravar();
    }
    for (SalaHorario* sala : m_Salas) {
        if (!sala)
            continue;
        sala->GetGrelha()->ClearAlterado();
        sala->ClearGravar();
    }
}

// Uses the epoch passed in, not GetEpoca. An entry without a record or inactive in that epoch is
// not written; it sets m_bNecessitaReconstrucao instead, which stays set until Build clears it.
// The modules are deleted first, so pointers to them must not be kept across a save.
void CSolucaoHorario::GravaHorarios(TabHora* tabHora, const TEpoca* epoca) {
    DeleteModulos();
    for (TurmaHorario* turma : m_Turmas) {
        if (turma->GetTurma() && turma->GetTurma()->IsActiveInEpoca(epoca))
            tabHora->GravaHorarioTurma(turma, epoca);
        else
            m_bNecessitaReconstrucao = true;
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (professor->GetProfessor() && professor->GetProfessor()->IsActiveInEpoca(epoca))
            tabHora->GravaHorarioProfessor(professor, epoca);
        else
            m_bNecessitaReconstrucao = true;
    }
    for (SalaHorario* sala : m_Salas) {
        if (sala->GetSala() && sala->GetSala()->IsActiveInEpoca(epoca))
            tabHora->GravaHorarioSala(sala, epoca);
        else
            m_bNecessitaReconstrucao = true;
    }
    m_bBuilt = false;
}

void CSolucaoHorario::Build() {
    // Each class cuts its assignments into modules: movable ones and fixed ones. Subject
    // groups, spacing partners and feasible positions come on top of this.
    DeleteModulos();
    int contador = 1;
    for (TurmaHorario* turma : m_Turmas) {
        if (turma->GetNumDiscs() > 0) {
            turma->SetAlteradoTodos();
            for (Modulo* modulo : turma->BuildModulos(contador))
                m_Modulos.push_back(modulo);
            // Read only after BuildModulos, which does the cutting. The class keeps its pointers,
            // but the solution owns these modules too and deletes them in DeleteModulos.
            for (Modulo* modulo : turma->GetModulosFixos())
                m_ModulosFixos.push_back(modulo);
        }
        // Moves on for classes without assignments as well, so a skipped class still uses up a
        // number.
        ++contador;
    }
    m_bBuilt = true;
    m_bNecessitaReconstrucao = false;
}
