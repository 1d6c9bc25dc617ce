/*
 * Builds the table of broken timetable rules by walking a private, built copy of the current
 * solution. Constroi lays out the columns, then passes the classes and after them the teachers to
 * Regras, which appends one row for each breach it finds. Turma and Professor pack their own
 * weights, limits and texts into an STextos, so that Comuns can run the same checks for both.
 * Turma then sends its modules to Bloco, which reports under the class held in m_pTurma. Every row
 * goes through Linha, whose cells must keep the order of the columns set in Constroi.
 */
#include "reports/RestricaoView.h"

#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

#include <map>

namespace {

using P = ParamOptimizacao;

// The rows of one report, with what they need of the term and its weights.
class Regras {
public:
    // The table and the parameters are held by reference, so both must outlive this object. The
    // term is used without a null test, which is why Constroi returns before building a Regras
    // when there is none.
    Regras(ReportTable& tabela, const TEpoca* epoca, const ParamOptimizacao& param)
        : m_Tabela(tabela), m_pEpoca(epoca), m_Param(param) {}

    void Turma(TurmaHorario* turma);
    void Professor(ProfessorHorario* professor);

private:
    // The weight only switches a rule on or off here; its size does not reach the report.
    bool Activa(int peso) const { return m_Param.GetPeso(peso) > 0; }
    // An hour of 0 stands for a breach of the whole day and leaves the hour cell blank.
    void Linha(const TemHorario* horario, int tipoAbre, const QString& disciplina, int dia, int hora,
               const QString& duracao, const QString& regra);
    // The rules common to classes and teachers over one timetable.
    struct STextos {
        // These are weight indexes to pass to Activa, not the weights themselves.
        int furos, proibidas, maxDia, maxSeguidas, minSeguidas, sobrepostas, almoco;
        // Limits as set in the parameters; they also replace %1 in the matching texts.
        int limiteDia, limiteMax, limiteMin;
        QString furo, proibida, textoMaxDia, textoMax, textoMin, sobreposta;
    };
    void Comuns(const TemHorario* horario, int tipoAbre, const STextos& textos);
    void Bloco(Modulo* modulo);

    ReportTable& m_Tabela;
    const TEpoca* m_pEpoca;
    const ParamOptimizacao& m_Param;
    // Set by Turma before it calls Bloco, which reads the class name through it.
    const TurmaHorario* m_pTurma = nullptr;
};

void Regras::Linha(const TemHorario* horario, int tipoAbre, const QString& disciplina, int dia, int hora,
                   const QString& duracao, const QString& regra) {
    // The row number is worked out before the row is added, hence the + 1: with 4 rows displayed
    // the new one gets number 5.
    ReportLinha& l = m_Tabela.AddLinha({QString::number(m_Tabela.NumLinhasExibidas() + 1), horario->GetNome(),
                                        disciplina, m_pEpoca->GetNomeDia(dia),
                                        hora > 0 ? m_pEpoca->GetNomeHora(hora) : QString(), duracao, regra});
    // The row keeps the kind and the name of what it opens, not a pointer, because the timetable
    // belongs to a copy that is gone once Constroi returns.
    l.abreTipo = tipoAbre;
    l.abreNome = horario->GetNome();
}

void Regras::Comuns(const TemHorario* horario, int tipoAbre, const STextos& t) {
    const int dias = horario->GetNumDias();
    const int horas = horario->GetNumHoras();
    if (Activa(t.furos)) {
        std::vector<int> d, h, n;
        // Fills three parallel lists: entry i of each gives the day, the hour and the length of
        // one gap, and the length goes to the duration column.
        horario->GetFuros(d, h, n);
        for (size_t i = 0; i < d.size(); ++i)
            Linha(horario, tipoAbre, QString(), d[i], h[i], QString::number(n[i]), t.furo);
    }
    if (Activa(t.proibidas)) {
        for (int d = 1; d <= dias; ++d) {
            for (int h = 1; h <= horas; ++h) {
                // Tested hour by hour, so a lesson over hours 3 and 4, both marked and forbidden,
                // gives two rows.
                if (m_pEpoca->IsHoraMarcada(h) && horario->IsOcupada(d, h) && horario->IsProibida(d, h))
                    Linha(horario, tipoAbre, QString(), d, h, QString(), t.proibida);
            }
        }
    }
    const double temposHora = m_pEpoca->GetTempos_Hora();
    if (Activa(t.maxDia)) {
        // The limit is set in hours but the day is counted in timetable slots, so it is converted
        // and rounded down. With a limit of 5 and 1.5 slots per hour, 7 slots pass and 8 give a
        // row; the text still shows the 5 that was set.
        const int limite = static_cast<int>(t.limiteDia * temposHora);
        for (int d = 1; d <= dias; ++d) {
            if (horario->GetHorasOcupadasDia(d) > limite)
                Linha(horario, tipoAbre, QString(), d, 0, QString(), t.textoMaxDia.arg(t.limiteDia));
        }
    }
    if (Activa(t.maxSeguidas)) {
        for (int d = 1; d <= dias; ++d) {
            // One row per day, however large the excess is.
            if (horario->GetExcessoSeguidasDia(t.limiteMax, d) > 0)
                Linha(horario, tipoAbre, QString(), d, 0, QString(), t.textoMax.arg(t.limiteMax));
        }
    }
    if (Activa(t.minSeguidas)) {
        for (int d = 1; d <= dias; ++d) {
            if (horario->GetDefeitoSeguidasDia(t.limiteMin, d) > 0)
                Linha(horario, tipoAbre, QString(), d, 0, QString(), t.textoMin.arg(t.limiteMin));
        }
    }
    if (Activa(t.sobrepostas)) {
        for (int d = 1; d <= dias; ++d) {
            for (int h = 1; h <= horas; ++h) {
                const AulaList* aulas = horario->GetAulas(d, h);
                // A null list counts as an hour without lessons. Three lessons in one hour still
                // give a single row.
                if (aulas && aulas->size() > 1)
                    Linha(horario, tipoAbre, QString(), d, h, QString(), t.sobreposta);
            }
        }
    }
    if (Activa(t.almoco)) {
        // The lunch window is the same for every day, so the text is built once, outside the loop.
        const QString texto = QStringLiteral("Intervalo de almoço ocupado com aulas (%1 - %2)")
                                  .arg(m_pEpoca->GetNomeHora(m_pEpoca->GetInicio_Almoco()),
                                       m_pEpoca->GetNomeHora(m_pEpoca->GetFim_Almoco()));
        for (int d = 1; d <= dias; ++d) {
            if (horario->GetFaltaAlmocoDia(d) > 0)
                Linha(horario, tipoAbre, QString(), d, 0, QString(), texto);
        }
    }
}

void Regras::Turma(TurmaHorario* turma) {
    // Must come before the loop over the modules, since Bloco takes the class from here.
    m_pTurma = turma;
    // The values fill STextos by position: seven weight indexes, three limits, six texts. Two
    // integers in the wrong order would still compile and would tie a rule to another one's weight
    // or limit.
    STextos t{P::PesoTurmaFuros,
              P::PesoTurmaTemposProib,
              P::PesoTurmaMaxAulasDia,
              P::PesoTurmaMaxAulasSeguidas,
              P::PesoTurmaMinAulasSeguidas,
              P::PesoTurmaAulasSobrepostas,
              P::PesoTurmaAlmoco,
              m_Param.NumTurmaMaxHorasDia,
              m_Param.NumTurmaMaxHorasSeguidas,
              m_Param.NumTurmaMinHorasSeguidas,
              QStringLiteral("Furo na turma"),
              QStringLiteral("Aula colocada em cima de uma proibição de turma"),
              QStringLiteral("Nº máximo de horas por dia na turma (%1)"),
              QStringLiteral("Nº máximo de horas seguidas na turma (%1)"),
              QStringLiteral("Nº mínimo de horas seguidas na turma (%1)"),
              QStringLiteral("Aulas sobrepostas na turma")};
    Comuns(turma, ReportLinha::AbreTurma, t);
    // Both module lists, the ordinary and the fixed, get the same checks; going through their
    // addresses avoids copying them.
    for (const auto* lista : {&turma->GetModulos(), &turma->GetModulosFixos()}) {
        for (Modulo* modulo : *lista) {
            if (modulo)
                Bloco(modulo);
        }
    }
}

// Teachers get only the common rules. The block rules are reported under the class, so m_pTurma is
// not needed here.
void Regras::Professor(ProfessorHorario* professor) {
    STextos t{P::PesoDocFuros,
              P::PesoDocTemposProib,
              P::PesoDocMaxAulasDia,
              P::PesoDocMaxAulasSeguidas,
              P::PesoDocMinAulasSeguidas,
              P::PesoDocAulasSobrepostas,
              P::PesoDocAlmoco,
              m_Param.NumDocMaxHorasDia,
              m_Param.NumDocMaxHorasSeguidas,
              m_Param.NumDocMinHorasSeguidas,
              QStringLiteral("Furo no docente"),
              QStringLiteral("Aula colocada em cima de uma proibição de docente"),
              QStringLiteral("Nº máximo de horas por dia no docente (%1)"),
              QStringLiteral("Nº máximo de horas seguidas no docente (%1)"),
              QStringLiteral("Nº mínimo de horas seguidas no docente (%1)"),
              QStringLiteral("Aulas sobrepostas no docente")};
    Comuns(professor, ReportLinha::AbreDocente, t);
}

// Checks one placed block against the rules of its assignments. Each rule adds at most one row per
// block, even when several members break it.
void Regras::Bloco(Modulo* modulo) {
    if (!modulo->IsColocado())
        return;
    const int dia = modulo->GetDia();
    const int hora = modulo->GetHora();
    // The simple modules the block stands for, each with its own assignment and hours.
    std::vector<const Modulo*> membros;
    // Members that are null or have no assignment are dropped here, so the code below can use
    // GetDiscAtrib without testing it. If none is left, the first two rules find nothing.
    if (const auto* composto = dynamic_cast<const ModuloComposto*>(modulo)) {
        for (const Modulo* m : composto->GetMembros()) {
            if (m && m->GetDiscAtrib())
                membros.push_back(m);
        }
    } else if (modulo->GetDiscAtrib()) {
        membros.push_back(modulo);
    }
    // A member not placed on its own is taken to start with the block.
    const auto inicio = [hora](const Modulo* m) { return m->IsColocado() ? m->GetHora() : hora; };
    const QString descricao = modulo->GetDescricao();
    const QString duracao = QString::number(modulo->GetDuracao());
    if (Activa(P::PesoDiscAulasMesmaDisc)) {
        // A lesson of an assignment that day beyond the lessons of the block's own members.
        std::map<const DiscAtrib*, std::vector<int>> cobertas;
        // For each assignment, counts how many lessons of this block cover each hour. A member at
        // hour 3 lasting 2 adds one to hours 3 and 4; two members of the same assignment add up.
        for (const Modulo* m : membros) {
            std::vector<int>& horas = cobertas[m->GetDiscAtrib()];
            // Hours count from 1, so one extra entry is needed and entry 0 stays unused. A second
            // member of the same assignment finds the size already right and keeps the counts.
            horas.resize(static_cast<size_t>(m->GetDiscAtrib()->GetNumHoras()) + 1, 0);
            for (int h = inicio(m); h < inicio(m) + m->GetDuracao() && h < static_cast<int>(horas.size());
                 ++h)
                ++horas[static_cast<size_t>(h)];
        }
        bool outra = false;
        for (const auto& [disc, horas] : cobertas) {
            // Once a surplus lesson is found, outra stops this loop and keeps those of the
            // remaining assignments from starting.
            for (int h = 1; h <= disc->GetNumHoras() && !outra; ++h) {
                const AulaList* aulas = disc->GetAulas(dia, h);
                // More lessons than the block itself accounts for means another one that day. If
                // the block covers hours 3 and 4 once, a single lesson at 3 is its own, but one at
                // 6 exceeds a count of 0.
                outra = aulas && static_cast<int>(aulas->size()) > horas[static_cast<size_t>(h)];
            }
        }
        if (outra)
            Linha(m_pTurma, ReportLinha::AbreTurma, descricao, dia, hora, duracao,
                  QStringLiteral("Aula colocada num dia com mais aula(s) da mesma disciplina"));
    }
    if (Activa(P::PesoDiscTemposProib)) {
        bool proibida = false;
        // Each member is tested with its own start and length, since these may differ from the
        // block's.
        for (const Modulo* m : membros)
            proibida = proibida || m->GetDiscAtrib()->IsProibidoBloco(dia, inicio(m), m->GetDuracao());
        if (proibida)
            Linha(m_pTurma, ReportLinha::AbreTurma, descricao, dia, hora, duracao,
                  QStringLiteral("Aula colocada em cima de uma proibição de disciplina"));
    }
    // The weight is tested first, so the spacing is not worked out when the rule is off.
    if (Activa(P::PesoDiscEspacoAulas) && modulo->GetViolacoesEspacamentoTotal(dia, hora, true) > 0)
        Linha(m_pTurma, ReportLinha::AbreTurma, descricao, dia, hora, duracao,
              QStringLiteral("Aula não respeita espaçamento(s) definido(s)"));
    if (Activa(P::PesoTurmaDiscOpcao) && modulo->GetOpcaoMalColocada(dia, hora) > 0)
        Linha(m_pTurma, ReportLinha::AbreTurma, descricao, dia, hora, duracao,
              QStringLiteral("Disciplina de opção mal colocada"));
}

} // namespace

ReportTable RestricaoView::Constroi(TabHora* tab) {
    const TEpoca* epoca = tab->GetEpoca();
    ReportTable t;
    t.titulo = QStringLiteral("Restrições Violadas");
    t.SetEpoca(epoca, QStringLiteral("Restrições Violadas"));
    t.tituloExportacao = QStringLiteral("Lista de Restrições Violadas");
    t.nomeExportacao = QStringLiteral("Restrições Violadas");
    t.primeiraColunaOrdena = true;
    // The seven columns must stay in the order of the cells that Linha passes to AddLinha.
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoNumero, true, true, false);
    t.AddColuna(QStringLiteral("Sigla / Nome"), 100, ReportColuna::TipoCodigo);
    t.AddColuna(QStringLiteral("Disciplina"), 150, ReportColuna::TipoCodigo);
    t.AddColuna(QStringLiteral("Dia"), 50, ReportColuna::TipoCodigo);
    t.AddColuna(QStringLiteral("Hora"), 100, ReportColuna::TipoCodigo);
    t.AddColuna(QStringLiteral("Duração"), 60, ReportColuna::TipoCodigo);
    t.AddColuna(QStringLiteral("Regra Violada"), 220, ReportColuna::TipoCodigo);
    const CSolucaoHorario* corrente = tab->GetSolucao();
    // Without a term or a current solution the result is a table with titles and columns but no
    // rows.
    if (!epoca || !corrente)
        return t;
    CSolucaoHorario copia(*corrente);
    // Done before the classes and teachers are read from the copy, as the checks rely on its
    // timetables.
    copia.Build();
    Regras regras(t, epoca, tab->GetParametros());
    std::vector<TurmaHorario*> turmas = copia.GetTurmas();
    // The vector is a local copy, so erasing leaves the solution's own list alone. Nulls must go
    // before the sort and the loop, which uses each class without a test.
    std::erase(turmas, nullptr);
    copia.OrdenaTurmas(true, &turmas);
    for (TurmaHorario* turma : turmas) {
        // Classes without assignments are left out, even when active in the term.
        if (ReportListas::TurmaActiva(turma, epoca) && !turma->GetDiscAtribs().empty())
            regras.Turma(turma);
    }
    std::vector<ProfessorHorario*> professores = copia.GetProfessores();
    std::erase(professores, nullptr);
    copia.OrdenaProfessores(true, true, &professores);
    for (ProfessorHorario* professor : professores) {
        if (ReportListas::ProfessorActivo(professor, epoca) && !professor->GetDiscAtribs().empty())
            regras.Professor(professor);
    }
    return t;
}
