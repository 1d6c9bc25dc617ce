// Window reverts: "No" to a window's question puts its timetable back as the window's copy, in
// memory only, without the interactive deletes (their questions, records and writes). A class or
// a room whose cell another open window has changed in the way, and not saved, is not put back at
// all: that window is named, and decides first.
#include "store/TabHora.h"

#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// f(day, hour, saved cell or null) for every changed cell of a changed day of the grid.
template <class F>
void ForEachCelulaAlterada(const GrelhaSemanal* grelha, const GrelhaSemanal& copia, F&& f) {
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        const Dia& dia = grelha->GetDia(d);
        if (!dia.IsAlterado())
            continue;
        std::vector<int> horas;
        for (const Hora* celula : dia.GetCells()) {
            if (celula->IsAlterada())
                horas.push_back(celula->GetHora());
        }
        const Dia* diaCopia = copia.FindDia(d);
        for (int h : horas)
            f(d, h, diaCopia ? diaCopia->GetHora(h) : nullptr);
    }
}

// The marks as the copy has them; a prohibited cell keeps no preference level (as stored).
void RepoeMarcas(TemHorario* horario, int dia, int hora, const Hora* guardada) {
    const bool proibida = guardada && guardada->IsProibida();
    const int nivel = guardada && !proibida ? guardada->GetEscolha() : 0;
    if (proibida && !horario->IsProibida(dia, hora))
        horario->SetProibicao(dia, hora);
    else if (!proibida && horario->IsProibida(dia, hora))
        horario->ClearProibicao(dia, hora);
    if (horario->GetEscolha(dia, hora) == nivel)
        return;
    if (nivel > 0)
        horario->SetEscolha(dia, hora, nivel);
    else
        horario->ClearEscolha(dia, hora);
}

void RepoeMarcasAlteradas(TemHorario* horario, const GrelhaSemanal& copia) {
    ForEachCelulaAlterada(horario->GetGrelha(), copia, [horario](int d, int h, const Hora* guardada) {
        RepoeMarcas(horario, d, h, guardada);
    });
}

AulaTurma* AulaDeTurma(Aula* aula) {
    return aula->GetTipo() == Aula::TIPO_TURMA && aula->GetDiscAtrib() ? static_cast<AulaTurma*>(aula)
                                                                       : nullptr;
}

// A class lesson of the copy to be put back.
struct SAulaGuardada {
    DiscAtrib* disc;
    SalaHorario* sala;
    bool fixa;
    // It stands in the cell now in another room: its teachers are its own.
    bool presente = false;
};

// What putting one class cell back as the copy has it takes: the lessons that leave it (those
// that come back in another room too), the copy's lessons that come into it, and the lessons that
// stay but get back the copy's fixed mark.
struct SPlanoCelula {
    struct SSaida {
        Aula* aula;
        bool volta;
    };
    std::vector<SSaida> saem;
    std::vector<SAulaGuardada> entram;
    std::vector<std::pair<AulaTurma*, bool>> fixas;
};

// A lesson the copy holds in the same room stays, with the copy's fixed mark; every other lesson
// of this class leaves the cell (and its assignment, teachers and room).
SPlanoCelula PlanoCelula(const TurmaHorario* turma, int dia, int hora, const Hora* guardada) {
    SPlanoCelula plano;
    if (guardada) {
        for (Aula* aula : guardada->GetAulas()) {
            if (const AulaTurma* a = AulaDeTurma(aula))
                plano.entram.push_back({a->GetDiscAtrib(), a->GetSala(), a->IsFixa()});
        }
    }
    const AulaList* celula = turma->GetGrelha()->GetDia(dia).GetAulas(hora);
    for (Aula* aula : celula ? *celula : AulaList()) {
        AulaTurma* a = AulaDeTurma(aula);
        if (!a)
            continue;
        auto igual = std::find_if(plano.entram.begin(), plano.entram.end(), [a](const SAulaGuardada& g) {
            return !g.presente && g.disc == a->GetDiscAtrib() && g.sala == a->GetSala();
        });
        if (igual != plano.entram.end()) {
            if (a->IsFixa() != igual->fixa)
                plano.fixas.emplace_back(a, igual->fixa);
            plano.entram.erase(igual);
            continue;
        }
        auto mesma = std::find_if(plano.entram.begin(), plano.entram.end(), [a](const SAulaGuardada& g) {
            return !g.presente && g.disc == a->GetDiscAtrib();
        });
        if (mesma != plano.entram.end())
            mesma->presente = true;
        plano.saem.push_back({aula, mesma != plano.entram.end()});
    }
    return plano;
}

void MarcaFixa(TurmaHorario* turma, AulaTurma* aula, int dia, int hora, bool fixa) {
    std::lock_guard guard(turma->GetLock());
    aula->SetFixa(fixa);
    turma->GetGrelha()->GetDia(dia).SetAlterado(hora);
    turma->GetGrelha()->SetAlterado();
    turma->SetAlterado(true);
}

void ColocaAula(TurmaHorario* turma, const SAulaGuardada& aula, int dia, int hora) {
    turma->InsertAula(aula.disc, dia, hora, aula.sala, aula.fixa);
    aula.disc->InsertAula(turma, dia, hora, aula.sala, false);
    if (aula.sala)
        aula.sala->InsertAula(turma, aula.disc, dia, hora);
}

QString TextoReserva(const Hora& celula) {
    for (const Aula* aula : celula.GetAulas()) {
        const auto* reserva = dynamic_cast<const AulaSala*>(aula);
        if (reserva && reserva->IsReserva())
            return reserva->GetTextoReserva();
    }
    return QString();
}

// Whether the timetable's cell holds a change not yet saved.
bool CelulaPorGravar(const TemHorario* horario, int dia, int hora) {
    const Dia* d = horario ? horario->GetGrelha()->FindDia(dia) : nullptr;
    const Hora* celula = d ? d->GetHora(hora) : nullptr;
    return celula && celula->IsAlterada();
}

// Who keeps a cell from going back as stored: the first of the timetables, each with a change of
// that cell not yet saved, that an open window holds; its window's title (empty: none).
class CImpedimentos {
public:
    CImpedimentos(int dia, int hora, const TabHora::JanelaComAlteracoes& janela)
        : m_nDia(dia), m_nHora(hora), m_Janela(janela) {}

    void Verifica(const TemHorario* horario) {
        if (m_sTitulo.isEmpty() && m_Janela && CelulaPorGravar(horario, m_nDia, m_nHora))
            m_sTitulo = m_Janela(horario);
    }
    const QString& Titulo() const { return m_sTitulo; }

private:
    int m_nDia;
    int m_nHora;
    const TabHora::JanelaComAlteracoes& m_Janela;
    QString m_sTitulo;
};

} // namespace

QString TabHora::GrupoDepoisDeRepor(const DiscAtrib* disc, const TurmaHorario* turma) const {
    if (disc && disc->GetTurma() == turma)
        return GrupoGuardado(disc);
    const GrupoDisc* grupo = disc ? disc->GetGrupo() : nullptr;
    return grupo ? grupo->GetNome() : QString();
}

QString TabHora::ImpedeReposicao(const TurmaHorario* turma, int dia, int hora, const Hora* guardada,
                                 const JanelaComAlteracoes& janela) const {
    CImpedimentos impedimentos(dia, hora, janela);
    if (!janela)
        return QString();
    // One assignment, or two of the subject group it will be in: lessons taught together, which
    // share teachers and rooms on purpose.
    auto juntas = [&](const DiscAtrib* outra, const DiscAtrib* disc) {
        const QString grupo = GrupoDepoisDeRepor(disc, turma);
        return outra == disc || (!grupo.isEmpty() && GrupoDepoisDeRepor(outra, turma) == grupo);
    };
    // The group's members in other classes: a lesson of a group over several classes comes and
    // goes with them.
    auto outrosMembros = [&](const DiscAtrib* disc) {
        std::vector<const DiscAtrib*> membros;
        const QString nome = GrupoDepoisDeRepor(disc, turma);
        if (const GrupoDisc* grupo = nome.isEmpty() ? nullptr : GetGrupoDiscPorNome(nome)) {
            for (const DiscAtrib* membro : grupo->GetMembros())
                if (membro && membro->GetTurma() && membro->GetTurma() != turma)
                    membros.push_back(membro);
        }
        return membros;
    };
    auto temAula = [&](const DiscAtrib* membro) {
        return membro->GetTurma()->GetGrelha()->GetDia(dia).GetAulaDisc(membro, hora) != nullptr;
    };
    // Another class's lesson in a teacher's or a room's cell that is not taught with this one.
    auto outrasTurmas = [&](const TemHorario* horario, const DiscAtrib* disc) {
        const Dia* d = horario ? horario->GetGrelha()->FindDia(dia) : nullptr;
        const AulaList* aulas = d ? d->GetAulas(hora) : nullptr;
        for (const Aula* aula : aulas ? *aulas : AulaList()) {
            const DiscAtrib* outra = aula->GetDiscAtrib();
            if (outra && outra->GetTurma() != turma && !juntas(outra, disc))
                impedimentos.Verifica(outra->GetTurma());
        }
    };

    const SPlanoCelula plano = PlanoCelula(turma, dia, hora, guardada);
    for (const SPlanoCelula::SSaida& saida : plano.saem) {
        if (saida.volta)
            continue;
        for (const DiscAtrib* membro : outrosMembros(saida.aula->GetDiscAtrib()))
            if (temAula(membro))
                impedimentos.Verifica(membro->GetTurma());
    }
    for (const SAulaGuardada& aula : plano.entram) {
        if (!aula.presente) {
            for (const DiscAtrib* membro : outrosMembros(aula.disc))
                if (!temAula(membro))
                    impedimentos.Verifica(membro->GetTurma());
            for (const ProfessorHorario* professor : aula.disc->GetProfessores())
                outrasTurmas(professor, aula.disc);
        }
        if (aula.sala) {
            if (aula.sala->GetGrelha()->GetDia(dia).IsReservada(hora))
                impedimentos.Verifica(aula.sala);
            outrasTurmas(aula.sala, aula.disc);
        }
    }
    return impedimentos.Titulo();
}

QString TabHora::RepoeHorario(TemHorario* horario, const GrelhaSemanal& copia,
                              const GrelhaSemanal* copiaApoio, const JanelaComAlteracoes& janela) {
    if (auto* turma = dynamic_cast<TurmaHorario*>(horario))
        return RepoeHorarioTurma(turma, copia, janela);
    if (auto* sala = dynamic_cast<SalaHorario*>(horario))
        return RepoeHorarioSala(sala, copia, janela);
    if (!horario)
        return QString();
    // A teacher's and a subject's windows edit marks (and a teacher's support lessons); their
    // lessons are the classes', and stay as the class windows left them.
    RepoeMarcasAlteradas(horario, copia);
    auto* professor = dynamic_cast<ProfessorHorario*>(horario);
    if (professor && copiaApoio && professor->GetGrelhaApoio()) {
        std::lock_guard guard(professor->GetLock());
        *professor->GetGrelhaApoio() = *copiaApoio;
    }
    return QString();
}

QString TabHora::RepoeHorarioTurma(TurmaHorario* turma, const GrelhaSemanal& copia,
                                   const JanelaComAlteracoes& janela) {
    if (!turma)
        return QString();
    QString impedimento;
    ForEachCelulaAlterada(turma->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
        if (impedimento.isEmpty())
            impedimento = ImpedeReposicao(turma, d, h, guardada, janela);
    });
    if (!impedimento.isEmpty())
        return impedimento;
    // Nothing another window holds unsaved is in the way: the class goes back as stored, the
    // subject groups its edits left first, whatever the stored timetables of the others hold.
    RepoeGruposTurma(turma);
    ForEachCelulaAlterada(turma->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
        const SPlanoCelula plano = PlanoCelula(turma, d, h, guardada);
        for (const auto& [aula, fixa] : plano.fixas)
            MarcaFixa(turma, aula, d, h, fixa);
        for (const SPlanoCelula::SSaida& saida : plano.saem)
            RetiraAulaSelecao(saida.aula, d, h, turma);
        for (const SAulaGuardada& aula : plano.entram)
            ColocaAula(turma, aula, d, h);
        RepoeMarcas(turma, d, h, guardada);
    });
    return QString();
}

QString TabHora::RepoeHorarioSala(SalaHorario* sala, const GrelhaSemanal& copia,
                                  const JanelaComAlteracoes& janela) {
    if (!sala)
        return QString();
    std::lock_guard guard(sala->GetLock());
    // A reservation comes back over the class lessons the room holds now unless one of them is a
    // change another window has not saved.
    QString impedimento;
    ForEachCelulaAlterada(sala->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
        if (!impedimento.isEmpty() || !guardada || !guardada->IsReservada() ||
            sala->GetGrelha()->GetDia(d).IsReservada(h))
            return;
        CImpedimentos impedimentos(d, h, janela);
        const AulaList* aulas = sala->GetGrelha()->GetDia(d).GetAulas(h);
        for (const Aula* aula : aulas ? *aulas : AulaList())
            if (const DiscAtrib* disc = aula->GetDiscAtrib())
                impedimentos.Verifica(disc->GetTurma());
        impedimento = impedimentos.Titulo();
    });
    if (!impedimento.isEmpty())
        return impedimento;
    ForEachCelulaAlterada(sala->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
        RepoeMarcas(sala, d, h, guardada);
        const bool reservada = guardada && guardada->IsReservada();
        const QString texto = reservada ? TextoReserva(*guardada) : QString();
        const bool reservadaAgora = sala->GetGrelha()->GetDia(d).IsReservada(h);
        if (reservadaAgora && (!reservada || sala->GetTextoReserva(d, h) != texto))
            sala->RemoveReserva(d, h);
        if (reservada && !sala->GetGrelha()->GetDia(d).IsReservada(h))
            sala->RepoeMarca(d, h, 1, texto);
    });
    return QString();
}
