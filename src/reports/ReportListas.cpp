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
    std::vector<TurmaHorario*> turmas = solucao->GetTurmas();
    std::erase(turmas, nullptr);
    solucao->OrdenaTurmas(true, &turmas);
    return turmas;
}

std::vector<ProfessorHorario*> ReportListas::ProfessoresOrdenados(const TabHora* tab, bool porNome) {
    CSolucaoHorario* solucao = tab ? tab->GetSolucao() : nullptr;
    if (!solucao)
        return {};
    std::vector<ProfessorHorario*> professores = solucao->GetProfessores();
    std::erase(professores, nullptr);
    solucao->OrdenaProfessores(porNome, true, &professores);
    return professores;
}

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
        for (int chave = 1; chave <= epoca->GetNumHorasExtra(); ++chave)
            total += professor->GetHorasApoio(chave);
    }
    return total;
}

void ReportListas::AbreTurma(ReportLinha& linha, const TurmaHorario* turma) {
    linha.abreTipo = ReportLinha::AbreTurma;
    linha.abreNome = turma ? turma->GetNome() : QString();
}

void ReportListas::AbreProfessor(ReportLinha& linha, const ProfessorHorario* professor) {
    linha.abreTipo = ReportLinha::AbreDocente;
    linha.abreNome = professor ? professor->GetNome() : QString();
}

QStringList ReportListas::CabecalhoSemanas(const TabHora* tab, const CAtribDados* doc) {
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    if (!doc || !TemSemanas(epoca))
        return {};
    QStringList campos{QStringLiteral("HorasTotais")};
    for (const TEpoca* semana : epoca->GetSemanas())
        campos << semana->GetData_Inicio().Format(QStringLiteral("%d/%m/%Y"));
    return campos;
}

QStringList ReportListas::HorasSemanas(const TabHora* tab, const CAtribDados* doc, const DiscAtrib* disc,
                                       bool zeros) {
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    if (!doc || !TemSemanas(epoca))
        return {};
    QStringList campos{ReportTable::Decimal(doc->GetHorasMaxTotal(disc), 2)};
    for (const TEpoca* semana : epoca->GetSemanas()) {
        const double horas = doc->GetHorasMax(disc, semana->GetNumEpoca());
        campos << (zeros || horas > 0.0 ? ReportTable::Decimal(horas, 2) : QString());
    }
    return campos;
}

QStringList ReportListas::Definicoes(const DiscAtrib* disc) {
    return {ReportTable::Decimal(disc->GetHorasMax(), 2), QString::number(disc->GetNumAulas()),
            QString::number(disc->GetAlunos()), disc->IsOpcao() ? QStringLiteral("Sim") : QString(),
            disc->GetSalaPreferencial() ? disc->GetSalaPreferencial()->GetNome() : QString()};
}

void ReportListas::ColunasSemanas(ReportTable& t, const QStringList& semanas) {
    for (const ReportColuna& c : t.colunas)
        t.cabecalhoExportacao << c.cabecalho;
    if (semanas.isEmpty())
        return;
    t.AddColuna(QStringLiteral("Horas Totais"), 0, ReportColuna::TipoNumero, true, false);
    t.cabecalhoExportacao += semanas;
}
