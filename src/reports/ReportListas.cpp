/*
 * Supplies the report lists with sorted copies of the solution's timetables, tests on the term,
 * and the columns and lines common to the assignment lists. A list that follows the term stores
 * text keys in its lines through the Chave functions and gets the live object back through the
 * DaChave ones, so each pair must agree on the fields and their order. ColunasDefinicoes and
 * LinhaDefinicoes form another such pair: cells, headings and week fields line up only when both
 * get the same store and document.
 */
#include "reports/ReportListas.h"

#include "model/AtribDados.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/ReportTable.h"
#include "store/TabHora.h"

#include <algorithm>

std::vector<TurmaHorario*> ReportListas::TurmasOrdenadas(const TabHora* tab) {
    CSolucaoHorario* solucao = tab ? tab->GetSolucao() : nullptr;
    if (!solucao)
        return {};
    std::vector<TurmaHorario*> turmas = tab->GetTurmasEmUso();
    // Nulls go before the sort, so the order works on, and callers receive, real entries only.
    std::erase(turmas, nullptr);
    solucao->OrdenaTurmas(true, &turmas);
    return turmas;
}

std::vector<ProfessorHorario*> ReportListas::ProfessoresOrdenados(const TabHora* tab, bool porNome) {
    CSolucaoHorario* solucao = tab ? tab->GetSolucao() : nullptr;
    if (!solucao)
        return {};
    std::vector<ProfessorHorario*> professores = tab->GetProfessoresEmUso();
    std::erase(professores, nullptr);
    // The sort is given the local vector, so the list held by the store keeps its order.
    solucao->OrdenaProfessores(porNome, true, &professores);
    return professores;
}

// A null timetable, or one without its record, counts as not active.
bool ReportListas::TurmaActiva(const TurmaHorario* turma, const TEpoca* epoca) {
    return turma && turma->GetTurma() && turma->GetTurma()->IsActiveInEpoca(epoca);
}

bool ReportListas::ProfessorActivo(const ProfessorHorario* professor, const TEpoca* epoca) {
    return professor && professor->GetProfessor() && professor->GetProfessor()->IsActiveInEpoca(epoca);
}

QString ReportListas::CodigoProfessor(const ProfessorHorario* professor) {
    return professor && professor->GetProfessor() ? professor->GetProfessor()->GetCodigo() : QString();
}

bool ReportListas::ContaHorasExtra(const TEpoca* epoca) {
    return epoca && epoca->GetContabilizacao_Horas_Extra() != 0;
}

bool ReportListas::TemSemanas(const TEpoca* epoca) {
    return epoca && !epoca->IsSemana() && !epoca->GetSemanas().empty();
}

double ReportListas::HorasApoio(const ProfessorHorario* professor, const TEpoca* epoca) {
    double total = 0.0;
    if (professor && ContaHorasExtra(epoca)) {
        // The kinds are numbered from 1 and the last one is included. ContaHorasExtra has already
        // ruled out a null term.
        for (int chave = 1; chave <= epoca->GetNumHorasExtra(); ++chave)
            total += professor->GetHorasApoio(chave);
    }
    return total;
}

void ReportListas::AbreTurma(ReportLinha& linha, const TurmaHorario* turma) {
    // With a null class the line keeps the kind but gets an empty name.
    linha.abreTipo = ReportLinha::AbreTurma;
    linha.abreNome = turma ? turma->GetNome() : QString();
}

void ReportListas::AbreProfessor(ReportLinha& linha, const ProfessorHorario* professor) {
    linha.abreTipo = ReportLinha::AbreDocente;
    linha.abreNome = professor ? professor->GetNome() : QString();
}

void ReportListas::ChaveProfessor(ReportLinha& linha, const ProfessorHorario* professor) {
    // The teacher must not be null here, unlike in AbreProfessor and CodigoProfessor.
    linha.chave = QStringList{QString::number(professor->GetNumero())};
}

ProfessorHorario* ReportListas::ProfessorDaChave(const TabHora* tab, const ReportLinha& linha) {
    bool ok = false;
    // value(0) gives an empty text for a line without a key; the conversion then fails and the
    // answer is null.
    const int numero = linha.chave.value(0).toInt(&ok);
    return ok && tab ? tab->GetProfessorHorarioEmUso(numero) : nullptr;
}

void ReportListas::ChaveDisciplina(ReportLinha& linha, const TurmaHorario* turma, const DiscAtrib* disc) {
    // Four fields in the order DisciplinaDaChave reads them. Neither the class nor the assignment
    // may be null.
    linha.chave =
        QStringList{turma->GetNome(), disc->GetSiglaDisciplina(),
                    QString::number(disc->GetTipoAula().GetCode()), QString::number(disc->GetNumDivisao())};
}

DiscAtrib* ReportListas::DisciplinaDaChave(const TabHora* tab, const ReportLinha& linha) {
    // The size test comes before the indexing below and turns away keys of another kind, such as a
    // teacher's single number.
    if (!tab || linha.chave.size() != 4)
        return nullptr;
    const TurmaHorario* turma = tab->GetTurmaHorarioEmUso(linha.chave[0]);
    return turma ? turma->FindDiscNum(linha.chave[1], LessonType(linha.chave[2].toInt()),
                                      linha.chave[3].toInt())
                 : nullptr;
}

namespace {

// Both the columns and the lines decide on the week fields by this one test, so that they cannot
// disagree for the same arguments.
bool ComSemanas(const TabHora* tab, const CAtribDados* doc) {
    return doc && tab && ReportListas::TemSemanas(tab->GetEpoca());
}

} // namespace

// The caller adds its own first columns before this call: the loop copies the headings of all
// columns present into the export heading.
void ReportListas::ColunasDefinicoes(ReportTable& t, const TabHora* tab, const CAtribDados* doc) {
    using C = ReportColuna;
    t.AddColuna(QStringLiteral("Horas"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Aulas"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Alunos"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Opção"), 0, C::TipoTexto, true, false);
    t.AddColuna(QStringLiteral("Sala"), 0, C::TipoTexto, true, false);
    for (const ReportColuna& c : t.colunas)
        t.cabecalhoExportacao << c.cabecalho;
    if (!ComSemanas(tab, doc))
        return;
    t.AddColuna(QStringLiteral("Horas Totais"), 0, C::TipoNumero, true, false);
    t.cabecalhoExportacao << QStringLiteral("HorasTotais");
    // Weeks get a field in the export heading but no column; their values travel in the line's
    // `extras`. With two weeks, the part added here is six columns and two further export fields.
    for (const TEpoca* semana : tab->GetEpoca()->GetSemanas())
        t.cabecalhoExportacao << semana->GetData_Inicio().Format(QStringLiteral("%d/%m/%Y"));
}

// `inicio` must hold one cell for each column added before ColunasDefinicoes, since the cells that
// follow are placed by order alone.
void ReportListas::LinhaDefinicoes(ReportTable& t, const QStringList& inicio, const DiscAtrib* disc,
                                   const TabHora* tab, const CAtribDados* doc, bool zeros) {
    QStringList textos = inicio;
    textos << ReportTable::Decimal(disc->GetHorasMax(), 2) << QString::number(disc->GetNumAulas())
           << QString::number(disc->GetAlunos()) << (disc->IsOpcao() ? QStringLiteral("Sim") : QString())
           << (disc->GetSalaPreferencial() ? disc->GetSalaPreferencial()->GetNome() : QString());
    QStringList semanas;
    if (ComSemanas(tab, doc)) {
        textos << ReportTable::Decimal(doc->GetHorasMaxTotal(disc), 2);
        for (const TEpoca* semana : tab->GetEpoca()->GetSemanas()) {
            const double horas = doc->GetHorasMax(disc, semana->GetNumEpoca());
            // A week without hours still adds a field, "0.00" or empty, so that later weeks stay
            // under their dates.
            semanas << (zeros || horas > 0.0 ? ReportTable::Decimal(horas, 2) : QString());
        }
    }
    // AddLinha returns the line just stored, so the week fields are set on the table's own line.
    t.AddLinha(textos).extras = semanas;
}
