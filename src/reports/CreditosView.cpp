/*
 * Lists the credits of the active teachers in rows that can be computed again later. Constroi and
 * the recalculation callback fill a row through the same helper, so both give the same formats.
 * The key stored in each row leads the callback back to its teacher.
 */
#include "reports/CreditosView.h"

#include "model/ProfessorHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

namespace {

// The texts on screen and on paper.
void PreencheCreditos(ReportLinha& linha, const ProfessorHorario* professor, const TEpoca* epoca) {
    const double creditos = CreditosView::Creditos(professor, epoca);
    const QString codigo = ReportListas::CodigoProfessor(professor);
    linha.textos = QStringList{codigo, professor->GetNome(), ReportTable::Decimal(creditos, 1)};
    linha.impressos = QStringList{codigo, professor->GetNome(), ReportTable::Decimal(creditos, 2)};
}

} // namespace

// A plain sum: 2 beyond the contract and 1.5 of support give 3.5.
double CreditosView::Creditos(const ProfessorHorario* professor, const TEpoca* epoca) {
    return professor->GetHorasExtra() + ReportListas::HorasApoio(professor, epoca);
}

ReportTable CreditosView::Constroi(TabHora* tab) {
    const TEpoca* epoca = tab->GetEpoca();
    ReportTable t;
    t.titulo = QStringLiteral("Lista de Créditos");
    t.SetEpoca(epoca, QStringLiteral("Créditos"));
    t.tituloExportacao = QStringLiteral("Lista de Créditos");
    t.nomeExportacao = QStringLiteral("Lista Créditos");
    t.primeiraColunaOrdena = true;
    t.AddColuna(QStringLiteral("Código"), 60);
    t.AddColuna(QStringLiteral("Nome"), 150);
    t.AddColuna(QStringLiteral("Créditos"), 0, ReportColuna::TipoNumero);
    for (ProfessorHorario* professor : ReportListas::ProfessoresOrdenados(tab)) {
        if (!ReportListas::ProfessorActivo(professor, epoca))
            continue;
        // Added empty, then filled through the reference before another row is added.
        ReportLinha& l = t.AddLinha({});
        PreencheCreditos(l, professor, epoca);
        ReportListas::ChaveProfessor(l, professor);
    }
    // Captures nothing: term and teacher are looked up afresh from the arguments. If the key no
    // longer finds a teacher, it returns false and leaves the row as it was.
    t.recalculo = [](const TabHora* tab, ReportLinha& linha) {
        const ProfessorHorario* professor = ReportListas::ProfessorDaChave(tab, linha);
        if (!professor)
            return false;
        PreencheCreditos(linha, professor, tab->GetEpoca());
        return true;
    };
    t.recalculaImpressao = true;
    return t;
}
