/*
 * Reads a term's stored rows about teachers (marks, remarks, support hours, extra services and
 * class roles), groups them by teacher number, and applies them to teacher timetables. Le or
 * LeMarcas has to fill the object first; Aplica then copies one teacher's rows into a timetable,
 * and can be repeated for others without another read. CriaHorario does the whole path for one
 * teacher, while Cria builds from rows already held. Rows of teachers that do not exist can be
 * reported through RelataInexistente.
 */
#include "model/solucao/LinhasProfessor.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/tables/ApoioSet.h"
#include "db/tables/DirectorTurmaSet.h"
#include "db/tables/PrfEpSet.h"
#include "db/tables/ProibProfSet.h"
#include "db/tables/ServicoDocSet.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"

namespace {

// The term's rows of a table, of every teacher or of one (filtro then names him too).
template <class Set, class F>
void LeTabela(CADODatabase* db, const QString& filtro, const QVariantList& valores, const QString& ordem,
              F&& porLinha) {
    // The recordset lives only for this call, and porLinha sees it positioned on the current row,
    // so it must copy what it wants to keep. Database errors are not handled here; the callers
    // that start the read catch CADOException.
    Set rs(db);
    rs.SetFilter(filtro, valores);
    if (!ordem.isEmpty())
        rs.SetSort(ordem);
    rs.Open();
    for (; !rs.IsEof(); rs.MoveNext())
        porLinha(rs);
}

// The rows of a read the caller made already, or, without one, of a read made now.
template <class Set, class F>
void LeTabela(Set* lida, CADODatabase* db, const QString& filtro, const QVariantList& valores, F&& porLinha) {
    if (!lida) {
        LeTabela<Set>(db, filtro, valores, QString(), std::forward<F>(porLinha));
        return;
    }
    // The given set is read from where it stands and is left at its end, so it cannot serve a
    // second pass unless it is moved back. The filter is not applied to it: its rows for other
    // teachers are stored as well, each under its own number.
    for (; !lida->IsEof(); lida->MoveNext())
        porLinha(*lida);
}

// Days and hours start at 1. In a term of 5 days and 10 hours, day 5 hour 10 is inside, day 0 or
// hour 11 is not. Without a term nothing is inside.
bool NaGrelha(const TEpoca* epoca, int dia, int hora) {
    return epoca && dia >= 1 && dia <= epoca->GetNumero_Dias() && hora >= 1 &&
           hora <= epoca->GetNumero_Horas();
}

void RelataForaDaGrelha(const CLinhasProfessor::Relato& relato, const QString& dono, int dia, int hora) {
    if (relato)
        relato(QStringLiteral("Marcação fora da grelha horária: %1, dia %2, hora %3.")
                   .arg(dono)
                   .arg(dia)
                   .arg(hora),
               QString(), QString());
}

// Filling a timetable from stored rows goes through the same calls that change it, so the change
// marks are cleared afterwards. The support grid may be absent.
void LimpaAlteracoes(ProfessorHorario* horario) {
    horario->GetGrelha()->ClearAlterado();
    if (GrelhaSemanal* apoio = horario->GetGrelhaApoio())
        apoio->ClearAlterado();
    horario->ClearGravar();
}

} // namespace

// Rows are appended, so reading the same marks twice into one object stores them twice.
void CLinhasProfessor::LeTabelaMarcas(CADODatabase* db, const QString& filtro, const QVariantList& valores,
                                      CProibProfSet* lidas) {
    LeTabela(lidas, db, filtro, valores, [this](CProibProfSet& rs) {
        m_Linhas[rs.m_NumDoc].marcas.push_back({rs.m_Dia, rs.m_Hora, rs.m_TipoHora});
    });
}

// A number above 0 reads one teacher, anything else the whole term. Answers false without a
// connection or when a read fails; rows stored before the failure stay in the object.
bool CLinhasProfessor::Le(CADODatabase* db, int numEpoca, int numero, CProibProfSet* marcasLidas,
                          CApoioSet* apoiosLidos) {
    if (!db)
        return false;
    const QString filtro =
        numero > 0 ? QStringLiteral("NumEpoca=? AND NumDoc=?") : QStringLiteral("NumEpoca=?");
    const QVariantList valores = numero > 0 ? QVariantList{numEpoca, numero} : QVariantList{numEpoca};
    try {
        LeTabelaMarcas(db, filtro, valores, marcasLidas);
        // There is one set of remarks per teacher, so a later row for the same number replaces the
        // earlier one.
        LeTabela<CPrfEpSet>(db, filtro, valores, QString(), [this](CPrfEpSet& rs) {
            m_Linhas[rs.m_NumDoc].observacoes =
                SObservacoes{Texto(rs.m_Comentario), rs.m_Px, rs.m_Py, rs.m_Impressao != 0};
        });
        LeTabela(apoiosLidos, db, filtro, valores, [this](CApoioSet& rs) {
            m_Linhas[rs.m_NumDoc].apoios.push_back({rs.m_Dia, rs.m_Hora, rs.m_HoraExtra});
        });
        LeTabela<CServicoDocSet>(db, filtro, valores, QStringLiteral("NumDoc"), [this](CServicoDocSet& rs) {
            m_Linhas[rs.m_NumDoc].servicos.push_back({rs.m_NumHoraExtra, rs.m_CargaHoraria});
        });
        // Class roles are read just for a single teacher; after a read of the whole term, papeis
        // stays empty.
        if (numero > 0)
            LeTabela<CDirectorTurmaSet>(
                db, QStringLiteral("NumEpoca=? AND (NumDoc=? OR [1Sec]=? OR [2Sec]=?)"),
                {numEpoca, numero, numero, numero}, QString(), [this, numero](CDirectorTurmaSet& rs) {
                    // The row matches if the teacher holds any of the three roles, so each is
                    // compared: 0 is the director, 1 and 2 the secretaries. A teacher who is both
                    // director and second secretary of a class gets two entries, 0 and 2.
                    const int papeis[] = {rs.m_NumDoc, rs.m_1Sec, rs.m_2Sec};
                    for (int papel = 0; papel < 3; ++papel)
                        if (papeis[papel] == numero)
                            m_Linhas[numero].papeis.push_back({Texto(rs.m_Turma), papel});
                });
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}

// Unlike Le, the number is always part of the filter, so 0 does not mean every teacher here.
bool CLinhasProfessor::LeMarcas(CADODatabase* db, int numEpoca, int numero) {
    if (!db)
        return false;
    try {
        LeTabelaMarcas(db, QStringLiteral("NumEpoca=? AND NumDoc=?"), {numEpoca, numero});
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}

std::vector<int> CLinhasProfessor::GetNumeros() const {
    std::vector<int> numeros;
    numeros.reserve(m_Linhas.size());
    for (const auto& [numero, linhas] : m_Linhas)
        numeros.push_back(numero);
    return numeros;
}

// Uses find so that asking for an unknown teacher does not create an empty entry. The pointer
// refers to data owned by this object.
const CLinhasProfessor::SLinhas* CLinhasProfessor::GetLinhas(int numero) const {
    const auto it = m_Linhas.find(numero);
    return it == m_Linhas.end() ? nullptr : &it->second;
}

bool CLinhasProfessor::TemServico(int numero, const TEpoca* epoca) const {
    const SLinhas* linhas = GetLinhas(numero);
    if (!linhas)
        return false;
    // One service row is enough, whatever its kind; support hours count only when they fall inside
    // the term's grid. Marks, remarks and roles do not matter here.
    if (!linhas->servicos.empty())
        return true;
    for (const SApoio& a : linhas->apoios)
        if (NaGrelha(epoca, a.dia, a.hora))
            return true;
    return false;
}

void CLinhasProfessor::RelataInexistente(int numero, const Relato& relato) const {
    const SLinhas* linhas = GetLinhas(numero);
    if (!linhas || !relato)
        return;
    const QString texto = QString::number(numero);
    // One message per row: a missing teacher with three marks is reported three times.
    for (size_t i = 0; i < linhas->marcas.size(); ++i)
        relato(QStringLiteral("Docente: "), texto,
               QStringLiteral(" inexistente. Tem horas proibidas colocadas."));
    if (linhas->observacoes)
        relato(QStringLiteral("Docente: "), texto, QStringLiteral(" inexistente. Tem legenda definida."));
    for (size_t i = 0; i < linhas->apoios.size(); ++i)
        relato(QStringLiteral("Professor Inexistente."), QString(), QString());
    for (size_t i = 0; i < linhas->servicos.size(); ++i)
        relato(QStringLiteral("Serviço extra letivo atribuido a um docente inexistente com o nº: %1")
                   .arg(numero),
               QString(), QString());
}

// Does nothing if the timetable or the term is null, or if no rows were read for this teacher.
// Rows outside the grid are reported, where relato is set, and skipped without stopping the rest.
void CLinhasProfessor::Aplica(ProfessorHorario* horario, const TEpoca* epoca, const ProcuraTurma& turma,
                              const Relato& relato) const {
    const SLinhas* linhas = horario && epoca ? GetLinhas(horario->GetNumero()) : nullptr;
    if (!linhas)
        return;
    const QString nome = horario->GetNome();
    for (const SMarca& m : linhas->marcas) {
        if (!NaGrelha(epoca, m.dia, m.hora)) {
            RelataForaDaGrelha(relato, nome, m.dia, m.hora);
            continue;
        }
        horario->AplicaMarca(m.dia, m.hora, m.tipo);
    }
    if (const auto& o = linhas->observacoes) {
        horario->SetObservacoes(o->comentario);
        horario->RepoeLegenda(o->px, o->py, o->impressao, epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
        horario->SetLegendaLida({{QStringLiteral("Comentario"), o->comentario},
                                 {QStringLiteral("Px"), o->px},
                                 {QStringLiteral("Py"), o->py}});
    }
    for (const SApoio& a : linhas->apoios) {
        if (!NaGrelha(epoca, a.dia, a.hora)) {
            RelataForaDaGrelha(relato, nome, a.dia, a.hora);
            continue;
        }
        // A support hour whose kind has no name in the term is still placed, with kind 0; an extra
        // service with an unknown kind is left out altogether.
        horario->InsertApoio(a.dia, a.hora, epoca->GetNomeHoraExtra(a.chave).isEmpty() ? 0 : a.chave);
    }
    for (const SServico& s : linhas->servicos) {
        if (epoca->GetNomeHoraExtra(s.chave).isEmpty()) {
            if (relato)
                relato(QStringLiteral("Docente: %1, tem serviço extra letivo inexistente.").arg(nome),
                       QString(), QString());
            continue;
        }
        horario->AddHorasDisc(static_cast<unsigned>(s.chave), s.carga);
    }
    for (const SPapel& p : linhas->papeis) {
        // Without a lookup function, or when the class is not found, the role is passed over
        // silently.
        TurmaHorario* t = turma ? turma(p.turma) : nullptr;
        if (!t)
            continue;
        // SetDirector takes all the roles at once, so the ones not concerned are read back and
        // passed again. With papel 1, for example, the teacher becomes first secretary, while
        // director, second secretary, room and order keep their values.
        t->SetDirector(p.papel == 0 ? horario : t->GetDirector(),
                       p.papel == 1 ? horario : t->GetSecretario1(),
                       p.papel == 2 ? horario : t->GetSecretario2(), t->GetSalaReuniao(), t->GetOrdem());
    }
}

ProfessorHorario* CLinhasProfessor::CriaHorario(CSolucaoHorario* solucao, Professor* professor,
                                                const ProcuraTurma& turma) {
    const TEpoca* epoca = solucao ? solucao->GetEpoca() : nullptr;
    ArmazemModelo* armazem = solucao ? solucao->GetArmazem() : nullptr;
    CLinhasProfessor linhas;
    // The result of the read is not looked at: after a failure, which Le has already shown to the
    // user, the timetable is still built from whatever rows were stored.
    if (professor && epoca && armazem)
        linhas.Le(armazem->GetDatabase(), epoca->GetNumEpoca(), professor->GetNumero());
    return linhas.Cria(solucao, professor, turma);
}

// Null if there is no teacher, solution or term; otherwise a new timetable, returned as a raw
// pointer.
ProfessorHorario* CLinhasProfessor::Cria(CSolucaoHorario* solucao, Professor* professor,
                                         const ProcuraTurma& turma) const {
    const TEpoca* epoca = solucao ? solucao->GetEpoca() : nullptr;
    if (!professor || !epoca)
        return nullptr;
    auto* horario =
        new ProfessorHorario(solucao, professor, epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
    // The timetable is prepared before the rows go in, and the change marks are cleared last.
    CSolucaoHorario::PreparaHorario(horario, epoca, true);
    Aplica(
        horario, epoca,
        turma ? turma : [solucao](const QString& sigla) { return solucao->FindTurmaHorario(sigla); });
    LimpaAlteracoes(horario);
    return horario;
}
