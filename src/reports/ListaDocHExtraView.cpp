#include "reports/ListaDocHExtraView.h"

#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable ListaDocHExtraView::Constroi(TabHora* tab, int chave) {
    const TEpoca* epoca = tab->GetEpoca();
    const QString nome = epoca ? epoca->GetNomeHoraExtra(chave) : QString();
    ReportTable t;
    t.titulo = QStringLiteral("Lista de Docentes com: %1").arg(nome);
    t.SetEpoca(epoca, QStringLiteral("Lista de Docentes com: %1").arg(nome));
    t.tituloExportacao = QStringLiteral("Lista de Docentes com cargo: ") + nome;
    t.nomeExportacao = QStringLiteral("Docentes Cargos");
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoTexto, false, true, false);
    t.AddColuna(QStringLiteral("Código"), 60);
    t.AddColuna(QStringLiteral("Docente"), 150).cabecalhoImpresso = QStringLiteral("Nome");
    t.AddColuna(QStringLiteral("Horas"), 80, ReportColuna::TipoNumero);
    for (ProfessorHorario* professor : ReportListas::ProfessoresOrdenados(tab)) {
        if (!ReportListas::ProfessorActivo(professor, epoca) || chave < 0)
            continue;
        const double horas = professor->GetHorasApoioTipo(static_cast<unsigned>(chave));
        if (horas < 0.0)
            continue;
        t.AddLinha({QString::number(t.NumLinhasExibidas() + 1), ReportListas::CodigoProfessor(professor),
                    professor->GetNome(), ReportTable::Decimal(horas, 1) + QStringLiteral(" H")});
    }
    return t;
}
