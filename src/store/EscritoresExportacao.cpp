/*
 * Stops a write to the stored data while timetables are being exported. Each kind of writer has a
 * row saying whether it deletes or saves and where it asks; Passa consults the store and, on a
 * refusal, logs that place and shows a box. The answer is only a bool, so the writer has to ask
 * before it changes anything and give up on false.
 */
#include "store/EscritoresExportacao.h"

#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/EntradaDaLista.h"
#include "store/TabHora.h"

#include <QString>

namespace {

// Readable values for the apaga field of the rows, which chooses between the two first texts of
// the refusal; ApagaRegisto is the only row with Apaga.
constexpr bool Apaga = true;
constexpr bool Grava = false;

} // namespace

const std::vector<EscritoresExportacao::Entrada>& EscritoresExportacao::Lista() {
    // Each Escritor needs a row: for one without, the lookup returns the first, AlteraRegisto, and
    // the log would name the wrong place.
    static const std::vector<Entrada> lista{
        {AlteraRegisto, Grava, "OrvoCursor::AlteracaoDuranteExportacao",
         "the record forms' saves of a changed record (class, teacher, room, subject, course, category, "
         "teacher group, room type, term and its weeks)"},
        {ApagaRegisto, Apaga, "OrvoCursor::RecusaDuranteExportacao",
         "the record forms' deletes, a week removed from a term, \"Gerar Calendário\" over stored weeks"},
        {DefinicaoEpoca, Grava,
         "TabHora::GravaEpocaActual, TabHora::GravaTabelaNomes (days, hours, extra hours), "
         "TabHora::GravaCoresEpoca",
         "\"Época > Configurar...\": every page that writes the term (Época, Turmas, Docentes, Salas, Dias, "
         "Tempos, Horas Extra Aulas, Cores)"},
        {NomesEpoca, Grava, "TabHora::CarregaDiasHoras, when the names read differ from those held",
         "the calendar windows' OK (print or export of weeks), the NONIO export of every week"},
        {ReplicaCalendario, Grava, "TabHora::CopiaDefinicaoEpoca, when the week's definition would change",
         "the assignment editor's \"Replicar Calendário\""},
        {SerieInvestigacao, Grava, "COptimizaUtil::Init",
         "the research series, which switch terms as they save their results"},
        {JuntaEpoca, Grava,
         "TabHora::JuntaEpocaNaCorrente (before its question), TabHora::JuntaEpocaComCursor",
         "\"Juntar\" of another term into the open one"},
        {ImportaPlataforma, Grava, "CImportacaoXml::Confirma (before its question), CImportacaoXml::Importa",
         "the SiGES-DIGITALIS and NONIO imports"},
        {LeBaseDados, Grava,
         "TabHora::LeBaseDados (before its question) and TabHora::LeEpoca, for a term that would overwrite "
         "a week of the open term",
         "the read of terms from another database"},
        {CopiaEpoca, Grava, "TabHora::CopiaEpoca (before its question)",
         "\"Época > Copiar...\": the main window waits for the job first; its target's definition and "
         "names, taken into memory after the commit, pass the names' gate"},
        {ConsolidaEpoca, Grava, "TabHora::ConsolidaEpoca (before its checks)",
         "\"Época > Consolidar...\": the main window waits for the job first; it writes the records "
         "of the teachers (their credits) that an export of teachers' timetables reads"},
    };
    return lista;
}

const EscritoresExportacao::Entrada& EscritoresExportacao::Descricao(Escritor escritor) {
    return EntradaDaLista(Lista(), &Entrada::escritor, escritor);
}

bool EscritoresExportacao::Passa(const TabHora* tab, Escritor escritor, bool altera) {
    // altera is the caller's word on whether the write would change anything. CarregaDiasHoras,
    // for example, counts as a writer only when the names read differ from those held, so an
    // unchanged reload passes even during an export. A null store passes too.
    if (!altera || !tab || !tab->IsExportacaoEmCurso())
        return true;
    // Reached only with an export under way. No row is exempt, unlike in ComandosOptimizacao: the
    // row supplies just the log's place and the choice of text.
    const Entrada& entrada = Descricao(escritor);
    CTrcLogger::Log(2, "Escrita recusada durante uma exportação de horários: %s", entrada.passagem);
    ShowErrorBox(entrada.apaga ? QStringLiteral("Impossivel Apagar. ")
                               : QStringLiteral("Impossivel Gravar. "),
                 QStringLiteral("Exportação de horários em curso."), QString());
    return false;
}
