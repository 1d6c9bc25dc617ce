/*
 * Builds the plain-text summary by reading the open term and its solution through TabHora,
 * appending one block after another and letting CalculaCustoSolucao supply the cost figures. Every
 * line ends in its own newline, so the pieces can be printed one after the other.
 */
#include "store/RelatorioEpoca.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <QDir>

#include <array>

QString CRelatorioEpoca::Texto(TabHora* tabHora, double segundosCarga) {
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    CSolucaoHorario* sol = tabHora ? tabHora->GetSolucao() : nullptr;
    // Both are needed: a term without a solution has no timetables to count.
    if (!epoca || !sol)
        return QStringLiteral("Nenhuma época aberta.\n");

    QString texto;
    texto += QStringLiteral("Época: %1 (%2), %3 dias x %4 horas\n")
                 .arg(epoca->GetSigla())
                 .arg(epoca->GetNumEpoca())
                 .arg(epoca->GetNumero_Dias())
                 .arg(epoca->GetNumero_Horas());
    int atribuicoes = 0;
    long colocados = 0;
    long porColocar = 0;
    for (const TurmaHorario* turma : sol->GetTurmas()) {
        for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
            ++atribuicoes;
            colocados += disc->GetTemposColocados();
            porColocar += disc->GetTemposPorColocar();
        }
    }
    texto += QStringLiteral("Turmas: %1  Docentes: %2  Salas: %3  Atribuições: %4\n")
                 .arg(sol->GetTurmas().size())
                 .arg(sol->GetProfessores().size())
                 .arg(sol->GetSalas().size())
                 .arg(atribuicoes);
    texto += QStringLiteral("Módulos: %1 móveis, %2 fixos, %3 impossíveis\n")
                 .arg(sol->GetModulos().size())
                 .arg(sol->GetModulosFixos().size())
                 .arg(sol->GetModulosImpossiveis().size());
    texto += QStringLiteral("Tempos lectivos: %1 colocados, %2 por colocar\n").arg(colocados).arg(porColocar);

    // The total comes back as the result and the share of each criterion in the array, which
    // starts at zero.
    std::array<double, CriterioCusto::NumCriterios> custos{};
    const double total = CalculaCustoSolucao(sol, nullptr, custos);
    texto += QStringLiteral("Custo por critério:\n");
    for (int c = 0; c < CriterioCusto::NumCriterios; ++c) {
        // c numbers the criterion as GetNome knows it, while the array has the solution's order,
        // so IndiceSolucao translates between the two.
        const double custo = custos[static_cast<size_t>(CriterioCusto::IndiceSolucao(c))];
        // The negative width pads the name on its right to 24 characters, and the cost is
        // right-aligned in 10: a cost of 3.5 prints as six spaces and "3.50".
        texto += QStringLiteral("  %1 %2\n")
                     .arg(QString::fromUtf8(CriterioCusto::GetNome(c)), -24)
                     .arg(custo, 10, 'f', 2);
    }
    texto += QStringLiteral("Custo total: %1\n").arg(total, 0, 'f', 2);
    if (segundosCarga >= 0)
        texto += QStringLiteral("Carga e construção: %1 s\n").arg(segundosCarga, 0, 'f', 3);
    return texto;
}

QString CRelatorioEpoca::LinhaBaseDados(const TabHora* tabHora) {
    // Unlike Texto, this needs a store: tabHora must not be null.
    return QStringLiteral("Base de dados: %1\n")
        .arg(QDir::toNativeSeparators(QDir(tabHora->GetPastaBD()).filePath(tabHora->GetNomeFicheiroBD())));
}
