/*
 * Lists the active teachers who hold hours of one extra-hour kind, chosen by its key. One small
 * function reads those hours for both the first fill and the later recalculation, so the two agree
 * on the source. Screen and printed texts are kept apart on recalculation because only the printed
 * one carries the unit.
 */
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
    // A negative key would turn into a huge index in the unsigned cast below, so it ends here with
    // an empty list.
    if (chave < 0)
        return t;
    // The key is captured by value because the recalculation callback keeps a copy of this
    // function after Constroi has returned.
    const auto horasDoCargo = [chave](const ProfessorHorario* professor) {
        return professor->GetHorasApoioTipo(static_cast<unsigned>(chave));
    };
    for (ProfessorHorario* professor : ReportListas::ProfessoresOrdenados(tab)) {
        if (!ReportListas::ProfessorActivo(professor, epoca))
            continue;
        const double horas = horasDoCargo(professor);
        // Only negative hours mean no record: a teacher with 0.0 hours is still listed.
        if (horas < 0.0)
            continue;
        ReportLinha& l =
            t.AddLinha({QString::number(t.NumLinhasExibidas() + 1), ReportListas::CodigoProfessor(professor),
                        professor->GetNome(), ReportTable::Decimal(horas, 1) + QStringLiteral(" H")});
        ReportListas::ChaveProfessor(l, professor);
    }
    t.recalculo = [horasDoCargo](const TabHora* tab, ReportLinha& linha) {
        const ProfessorHorario* professor = ReportListas::ProfessorDaChave(tab, linha);
        if (!professor)
            return false;
        const double horas = horasDoCargo(professor);
        // The running number is carried over from the row, as it cannot be worked out from the
        // teacher.
        linha.textos = QStringList{linha.Texto(0), ReportListas::CodigoProfessor(professor),
                                   professor->GetNome(), ReportTable::Decimal(horas, 1)};
        linha.impressos = linha.textos;
        // Index 3 is the hours column, so 2.0 stays "2.0" in the row's texts and prints as "2.0
        // H".
        linha.impressos[3] += QStringLiteral(" H");
        return true;
    };
    t.recalculaImpressao = true;
    return t;
}
