/*
 * Builds the list of active teachers whose hours fall short, one row per teacher. The shortfall is
 * worked out in one place and used twice: first to choose and fill the rows, later by the
 * recalculation callback that rewrites a row from its teacher's current figures. Both go through
 * the same text helper, so the cells keep one order and format.
 */
#include "reports/HorIncView.h"

#include "model/ProfessorHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

namespace {

QStringList TextosHorInc(const ProfessorHorario* professor, double falta) {
    return {ReportListas::CodigoProfessor(professor), professor->GetNome(), ReportTable::Decimal(falta, 1)};
}

} // namespace

double HorIncView::HorasEmFalta(const ProfessorHorario* professor, const TEpoca* epoca) {
    // The sum is a surplus, so the sign is turned: extra hours of -4.0 with 1.5 support hours give
    // 2.5 missing.
    return -(professor->GetHorasExtra() + ReportListas::HorasApoio(professor, epoca));
}

ReportTable HorIncView::Constroi(TabHora* tab) {
    const TEpoca* epoca = tab->GetEpoca();
    ReportTable t;
    t.titulo = QStringLiteral("Horários Incompletos");
    t.SetEpoca(epoca, QStringLiteral("Horários Incompletos"));
    t.tituloExportacao = QStringLiteral("Horários Incompletos");
    t.nomeExportacao = QStringLiteral("Horários Incompletos");
    t.primeiraColunaOrdena = true;
    t.AddColuna(QStringLiteral("Código"), 60);
    t.AddColuna(QStringLiteral("Nome"), 150);
    t.AddColuna(QStringLiteral("Horas em Falta"), 0, ReportColuna::TipoNumero);
    for (ProfessorHorario* professor : ReportListas::ProfessoresOrdenados(tab)) {
        if (!ReportListas::ProfessorActivo(professor, epoca))
            continue;
        const double falta = HorasEmFalta(professor, epoca);
        // Strictly above zero, so a teacher who exactly meets the hours gets no row.
        if (falta > 0.0)
            ReportListas::ChaveProfessor(t.AddLinha(TextosHorInc(professor, falta)), professor);
    }
    // The row is found again through its key, and false reports that the teacher is no longer
    // there.
    t.recalculo = [](const TabHora* tab, ReportLinha& linha) {
        const ProfessorHorario* professor = ReportListas::ProfessorDaChave(tab, linha);
        if (!professor)
            return false;
        linha.textos = TextosHorInc(professor, HorasEmFalta(professor, tab->GetEpoca()));
        return true;
    };
    t.recalculaImpressao = true;
    return t;
}
