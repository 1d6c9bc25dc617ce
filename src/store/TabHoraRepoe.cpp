// Window reverts: "No" to a window's question puts its timetable back as the window's copy, in
// memory only, without the interactive deletes (their questions, records and writes). A class or
// a room whose hour something else holds now is not put back at all: an open window that holds
// that change unsaved is named, and decides first; anything else is said in words.
#include "store/TabHora.h"

#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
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

// The changed cells (day, hour) of a grid, added to a list once each.
void JuntaCelulasAlteradas(const GrelhaSemanal* grelha, std::vector<std::pair<int, int>>& celulas) {
    if (!grelha)
        return;
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        const Dia& dia = grelha->GetDia(d);
        if (!dia.IsAlterado())
            continue;
        for (const Hora* celula : dia.GetCells()) {
            const std::pair<int, int> c{d, celula->GetHora()};
            if (celula->IsAlterada() && std::find(celulas.begin(), celulas.end(), c) == celulas.end())
                celulas.push_back(c);
        }
    }
}

void JuntaTocado(std::vector<TemHorario*>& tocados, TemHorario* horario) {
    if (horario && std::find(tocados.begin(), tocados.end(), horario) == tocados.end())
        tocados.push_back(horario);
}

// Every timetable a class lesson's coming or going changes: the class, the assignment, its
// teachers and the room.
void JuntaTocados(std::vector<TemHorario*>& tocados, TurmaHorario* turma, DiscAtrib* disc,
                  SalaHorario* sala) {
    JuntaTocado(tocados, turma);
    JuntaTocado(tocados, disc);
    if (disc)
        for (ProfessorHorario* professor : disc->GetProfessores())
            JuntaTocado(tocados, professor);
    JuntaTocado(tocados, sala);
}

// The day and hour as the term names them.
QString NomeCelulaReposta(const TEpoca* epoca, int dia, int hora) {
    if (!epoca)
        return QStringLiteral("%1, %2").arg(dia).arg(hora);
    return QStringLiteral("%1, %2").arg(epoca->GetNomeDia(dia), epoca->GetNomeHora(hora));
}

QString DescricaoReposta(const DiscAtrib* disc) {
    return disc ? disc->GetDescricao() : QString();
}

QString TurmaReposta(const DiscAtrib* disc) {
    return disc && disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
}

SalaHorario* SalaDaAula(Aula* aula) {
    const AulaTurma* a = AulaDeTurma(aula);
    return a ? a->GetSala() : nullptr;
}

} // namespace

// What keeps cells of the classes put back (and their subject groups' lessons) from going back:
// the first window that holds, not saved, a change in the way, else the first thing that holds
// the hour; and the class windows of subject-group edits that would go back with them.
class CPlanoReposicao {
public:
    struct SReposta {
        TurmaHorario* turma;
        const GrelhaSemanal* copia;
    };

    CPlanoReposicao(const TabHora& tab, const TabHora::JanelaComAlteracoes& janela)
        : m_Tab(tab), m_Janela(janela) {}

    // The class and, one pass after another, every class of a subject-group edit that its cells
    // meet and that can go back with it.
    void Adiciona(TurmaHorario* turma, const GrelhaSemanal& copia) {
        m_Repostas.push_back({turma, &copia});
        for (bool juntou = true; juntou;) {
            m_Resultado = TabHora::SReposicao();
            m_Candidatas.clear();
            std::vector<std::pair<int, int>> celulas;
            for (const SReposta& r : m_Repostas)
                JuntaCelulasAlteradas(r.turma->GetGrelha(), celulas);
            for (const SReposta& r : m_Repostas)
                ForEachCelulaAlterada(
                    r.turma->GetGrelha(), *r.copia,
                    [&](int d, int h, const Hora* guardada) { VerificaCelula(r.turma, d, h, guardada); });
            juntou = false;
            for (const SCandidata& c : m_Candidatas) {
                if (Reposta(c.turma))
                    continue;
                if (SoAlteracoesDoGrupo(c.turma, *c.copia, celulas)) {
                    m_Repostas.push_back({c.turma, c.copia});
                    juntou = true;
                } else if (m_Resultado.janela.isEmpty()) {
                    // Its window holds changes of its own too: it decides first.
                    m_Resultado.janela = c.titulo;
                }
            }
        }
    }

    // A room's reservation coming back over the class lessons the room holds now.
    void Reserva(const SalaHorario* sala, int dia, int hora) {
        const AulaList* aulas = sala->GetGrelha()->GetDia(dia).GetAulas(hora);
        for (const Aula* aula : aulas ? *aulas : AulaList()) {
            const DiscAtrib* disc = aula->GetDiscAtrib();
            if (disc && disc->GetTurma())
                Ocupa(disc->GetTurma(), dia, hora,
                      [&] { return TextoAula(sala, QStringLiteral("a sala"), disc, dia, hora); });
        }
    }

    const std::vector<SReposta>& Repostas() const { return m_Repostas; }
    const TabHora::SReposicao& Resultado() const { return m_Resultado; }

private:
    struct SCandidata {
        TurmaHorario* turma;
        const GrelhaSemanal* copia;
        QString titulo;
    };

    bool Reposta(const TemHorario* horario) const {
        return std::any_of(m_Repostas.begin(), m_Repostas.end(),
                           [horario](const SReposta& r) { return r.turma == horario; });
    }

    // Whether a class's changes since its copy are all the subject groups' of the classes put back,
    // in their cells: no other lesson comes or goes, no mark changed.
    bool SoAlteracoesDoGrupo(const TurmaHorario* turma, const GrelhaSemanal& copia,
                             const std::vector<std::pair<int, int>>& celulas) const {
        auto doGrupo = [&](const DiscAtrib* disc) {
            const std::vector<const DiscAtrib*> membros = OutrosMembros(disc, turma);
            return std::any_of(membros.begin(), membros.end(),
                               [this](const DiscAtrib* m) { return Reposta(m->GetTurma()); });
        };
        bool so = true;
        ForEachCelulaAlterada(turma->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
            if (!so)
                return;
            const Hora* agora = turma->GetGrelha()->GetDia(d).GetHora(h);
            const bool proibida = guardada && guardada->IsProibida();
            const int nivel = guardada ? guardada->GetEscolha() : 0;
            const SPlanoCelula plano = PlanoCelula(turma, d, h, guardada);
            so =
                std::find(celulas.begin(), celulas.end(), std::pair(d, h)) != celulas.end() && agora &&
                agora->IsProibida() == proibida && agora->GetEscolha() == nivel && plano.fixas.empty() &&
                std::all_of(plano.saem.begin(), plano.saem.end(),
                            [&](const SPlanoCelula::SSaida& s) { return doGrupo(s.aula->GetDiscAtrib()); }) &&
                std::all_of(plano.entram.begin(), plano.entram.end(),
                            [&](const SAulaGuardada& a) { return doGrupo(a.disc); });
        });
        return so;
    }

    // The group an assignment is in once the classes are put back: its stored one for theirs, its
    // present one for another class's.
    QString GrupoDepois(const DiscAtrib* disc) const {
        if (disc && Reposta(disc->GetTurma()))
            return m_Tab.GrupoGuardado(disc);
        const GrupoDisc* grupo = disc ? disc->GetGrupo() : nullptr;
        return grupo ? grupo->GetNome() : QString();
    }
    // One assignment, or two of the subject group it will be in: lessons taught together, which
    // share teachers and rooms on purpose.
    bool Juntas(const DiscAtrib* outra, const DiscAtrib* disc) const {
        const QString grupo = GrupoDepois(disc);
        return outra == disc || (!grupo.isEmpty() && GrupoDepois(outra) == grupo);
    }
    // The group's members in other classes: a lesson of a group over several classes comes and
    // goes with them.
    std::vector<const DiscAtrib*> OutrosMembros(const DiscAtrib* disc, const TurmaHorario* turma) const {
        std::vector<const DiscAtrib*> membros;
        const QString nome = GrupoDepois(disc);
        if (const GrupoDisc* grupo = nome.isEmpty() ? nullptr : m_Tab.GetGrupoDiscPorNome(nome)) {
            for (const DiscAtrib* membro : grupo->GetMembros())
                if (membro && membro->GetTurma() && membro->GetTurma() != turma)
                    membros.push_back(membro);
        }
        return membros;
    }

    QString Celula(int dia, int hora) const { return NomeCelulaReposta(m_Tab.GetEpoca(), dia, hora); }
    QString TextoAula(const TemHorario* horario, const QString& quem, const DiscAtrib* disc, int dia,
                      int hora) const {
        return QStringLiteral("%1 %2 tem aula de %3 da turma %4 em %5")
            .arg(quem, horario->GetNome(), DescricaoReposta(disc), TurmaReposta(disc), Celula(dia, hora));
    }
    QString TextoGrupo(const DiscAtrib* membro, bool tem, int dia, int hora) const {
        return QStringLiteral("a turma %1 %2 a aula de %3 do grupo %4 em %5")
            .arg(TurmaReposta(membro), tem ? QStringLiteral("tem") : QStringLiteral("não tem"),
                 DescricaoReposta(membro), GrupoDepois(membro), Celula(dia, hora));
    }

    // `horario`'s cell at (day, hour) holds what is in the way (`texto` says what). A class put
    // back too is no obstacle: it goes back to its own copy.
    void Ocupa(const TemHorario* horario, int dia, int hora, const std::function<QString()>& texto,
               bool membro = false) {
        if (Reposta(horario))
            return;
        if (m_Janela && CelulaPorGravar(horario, dia, hora)) {
            const SJanelaAlterada janela = m_Janela(horario);
            if (!janela.titulo.isEmpty()) {
                auto* turma = const_cast<TurmaHorario*>(dynamic_cast<const TurmaHorario*>(horario));
                if (membro && turma && janela.copia)
                    m_Candidatas.push_back({turma, janela.copia, janela.titulo});
                else if (m_Resultado.janela.isEmpty())
                    m_Resultado.janela = janela.titulo;
                return;
            }
        }
        if (m_Resultado.ocupacao.isEmpty())
            m_Resultado.ocupacao = texto();
        m_Resultado.grupoGravado = m_Resultado.grupoGravado || membro;
    }

    // Another class's lesson in a teacher's or a room's cell that is not taught with this one.
    void OutrasTurmas(const TemHorario* horario, const QString& quem, const DiscAtrib* disc,
                      const TurmaHorario* turma, int dia, int hora) {
        const Dia* d = horario ? horario->GetGrelha()->FindDia(dia) : nullptr;
        const AulaList* aulas = d ? d->GetAulas(hora) : nullptr;
        for (const Aula* aula : aulas ? *aulas : AulaList()) {
            const DiscAtrib* outra = aula->GetDiscAtrib();
            if (outra && outra->GetTurma() && outra->GetTurma() != turma && !Juntas(outra, disc))
                Ocupa(outra->GetTurma(), dia, hora,
                      [&] { return TextoAula(horario, quem, outra, dia, hora); });
        }
    }

    void VerificaCelula(const TurmaHorario* turma, int dia, int hora, const Hora* guardada) {
        auto temAula = [dia, hora](const DiscAtrib* membro) {
            return membro->GetTurma()->GetGrelha()->GetDia(dia).GetAulaDisc(membro, hora) != nullptr;
        };
        const SPlanoCelula plano = PlanoCelula(turma, dia, hora, guardada);
        for (const SPlanoCelula::SSaida& saida : plano.saem) {
            if (saida.volta)
                continue;
            for (const DiscAtrib* membro : OutrosMembros(saida.aula->GetDiscAtrib(), turma))
                if (temAula(membro))
                    Ocupa(
                        membro->GetTurma(), dia, hora, [&] { return TextoGrupo(membro, true, dia, hora); },
                        true);
        }
        for (const SAulaGuardada& aula : plano.entram) {
            if (!aula.presente) {
                for (const DiscAtrib* membro : OutrosMembros(aula.disc, turma))
                    if (!temAula(membro))
                        Ocupa(
                            membro->GetTurma(), dia, hora,
                            [&] { return TextoGrupo(membro, false, dia, hora); }, true);
                for (const ProfessorHorario* professor : aula.disc->GetProfessores())
                    OutrasTurmas(professor, QStringLiteral("o docente"), aula.disc, turma, dia, hora);
            }
            if (aula.sala) {
                if (aula.sala->GetGrelha()->GetDia(dia).IsReservada(hora))
                    Ocupa(aula.sala, dia, hora, [&] {
                        return QStringLiteral("a sala %1 está reservada em %2")
                            .arg(aula.sala->GetNome(), Celula(dia, hora));
                    });
                OutrasTurmas(aula.sala, QStringLiteral("a sala"), aula.disc, turma, dia, hora);
            }
        }
    }

    const TabHora& m_Tab;
    const TabHora::JanelaComAlteracoes& m_Janela;
    std::vector<SReposta> m_Repostas;
    std::vector<SCandidata> m_Candidatas;
    TabHora::SReposicao m_Resultado;
};

TabHora::SReposicao TabHora::RepoeHorario(TemHorario* horario, const GrelhaSemanal& copia,
                                          const GrelhaSemanal* copiaApoio,
                                          const JanelaComAlteracoes& janela) {
    if (auto* turma = dynamic_cast<TurmaHorario*>(horario))
        return RepoeHorarioTurma(turma, copia, janela);
    if (auto* sala = dynamic_cast<SalaHorario*>(horario))
        return RepoeHorarioSala(sala, copia, janela);
    SReposicao feita;
    if (!horario)
        return feita;
    // A teacher's and a subject's windows edit marks (and a teacher's support lessons); their
    // lessons are the classes', and stay as the class windows left them.
    auto* professor = dynamic_cast<ProfessorHorario*>(horario);
    feita.tocados.push_back(horario);
    RepoeMarcasAlteradas(horario, copia);
    if (professor && copiaApoio && professor->GetGrelhaApoio()) {
        std::lock_guard guard(professor->GetLock());
        *professor->GetGrelhaApoio() = *copiaApoio;
    }
    return feita;
}

TabHora::SReposicao TabHora::PlaneiaReposicaoTurma(TurmaHorario* turma, const GrelhaSemanal& copia,
                                                   const JanelaComAlteracoes& janela) const {
    if (!turma)
        return SReposicao();
    CPlanoReposicao plano(*this, janela);
    plano.Adiciona(turma, copia);
    return plano.Resultado();
}

TabHora::SReposicao TabHora::RepoeHorarioTurma(TurmaHorario* turma, const GrelhaSemanal& copia,
                                               const JanelaComAlteracoes& janela) {
    if (!turma)
        return SReposicao();
    CPlanoReposicao plano(*this, janela);
    plano.Adiciona(turma, copia);
    SReposicao feita = plano.Resultado();
    if (feita.IsRecusada())
        return feita;
    // Nothing holds the hours: the classes go back as stored, the subject groups their edits left
    // first.
    for (const CPlanoReposicao::SReposta& r : plano.Repostas()) {
        RepoeGruposTurma(r.turma);
        if (r.turma != turma)
            feita.turmas.push_back(r.turma);
    }
    for (const CPlanoReposicao::SReposta& r : plano.Repostas()) {
        JuntaTocado(feita.tocados, r.turma);
        ForEachCelulaAlterada(r.turma->GetGrelha(), *r.copia, [&](int d, int h, const Hora* guardada) {
            feita.celulas.push_back({r.turma, d, h});
            const SPlanoCelula celula = PlanoCelula(r.turma, d, h, guardada);
            for (const auto& [aula, fixa] : celula.fixas)
                MarcaFixa(r.turma, aula, d, h, fixa);
            for (const SPlanoCelula::SSaida& saida : celula.saem) {
                JuntaTocados(feita.tocados, r.turma, saida.aula->GetDiscAtrib(), SalaDaAula(saida.aula));
                RetiraAulaSelecao(saida.aula, d, h, r.turma);
            }
            for (const SAulaGuardada& aula : celula.entram) {
                JuntaTocados(feita.tocados, r.turma, aula.disc, aula.sala);
                ColocaAula(r.turma, aula, d, h);
            }
            RepoeMarcas(r.turma, d, h, guardada);
        });
    }
    return feita;
}

TabHora::SReposicao TabHora::RepoeHorarioSala(SalaHorario* sala, const GrelhaSemanal& copia,
                                              const JanelaComAlteracoes& janela) {
    if (!sala)
        return SReposicao();
    std::lock_guard guard(sala->GetLock());
    // A reservation comes back only over an hour no class lesson holds.
    CPlanoReposicao plano(*this, janela);
    ForEachCelulaAlterada(sala->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
        if (guardada && guardada->IsReservada() && !sala->GetGrelha()->GetDia(d).IsReservada(h))
            plano.Reserva(sala, d, h);
    });
    SReposicao feita = plano.Resultado();
    if (feita.IsRecusada())
        return feita;
    feita.tocados.push_back(sala);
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
    return feita;
}

void TabHora::EsqueceReposicao(const SReposicao& reposicao) {
    for (TemHorario* horario : reposicao.tocados) {
        std::lock_guard guard(horario->GetLock());
        // What the classes put back brought to or took from their cells put back is undone; what
        // another class did there, or this one elsewhere, is not.
        if (!dynamic_cast<TurmaHorario*>(horario))
            for (const SCelulaReposta& c : reposicao.celulas)
                if (const Dia* dia = horario->GetGrelha()->FindDia(c.dia))
                    if (Hora* celula = dia->GetHora(c.hora))
                        celula->EsqueceAulasTurma(c.turma);
        if (!IsComoGuardado(horario))
            continue;
        horario->RepoeMarcasGuardadas();
        if (auto* professor = dynamic_cast<ProfessorHorario*>(horario);
            professor && professor->GetGrelhaApoio())
            professor->GetGrelhaApoio()->ClearAlterado();
    }
}
