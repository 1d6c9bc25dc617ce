#include "reports/CreditosView.h"

#include "model/ProfessorHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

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
        const double creditos = Creditos(professor, epoca);
        const QString codigo = ReportListas::CodigoProfessor(professor);
        ReportLinha& l = t.AddLinha({codigo, professor->GetNome(), ReportTable::Decimal(creditos, 1)});
        l.impressos = QStringList{codigo, professor->GetNome(), ReportTable::Decimal(creditos, 2)};
    }
    return t;
}
