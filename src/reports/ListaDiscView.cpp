/*
 * Lists subjects with the room type each uses for eight kinds of lesson. The filters on range,
 * sigla, name and term decide which subjects get a row, and each row is then filled out with one
 * room cell per lesson kind, left empty where there is none.
 */
#include "reports/ListaDiscView.h"

#include "model/Disciplina.h"
#include "model/LessonType.h"
#include "model/TSala.h"
#include "store/TabHora.h"

ReportTable ListaDiscView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t =
        ListaTabela::Nova(tab, QStringLiteral("Lista - Disciplinas"), QStringLiteral("Disciplinas"),
                          QStringLiteral("Disciplinas"),
                          {"Registo", "Sigla", "Código", "Nome", "Sala Teo.", "Sala Pra.", "Sala Teo./Pra.",
                           "Sala Lab.", "Sala Sem.", "Sala Est.", "Sala Tut.", "Sala Campo."},
                          {1, 0, 1});
    const TEpoca* epoca = nullptr;
    // A term sigla that matches nothing returns the table with its columns but no rows.
    if (!ListaTabela::EpocaFiltro(tab, f.epoca, epoca))
        return t;
    ListaTabela::Percorre(tab->GetDisciplinas(), f, [&](const Disciplina& d) {
        if (!ListaTabela::Passa(f.sigla, d.GetSigla()) || !ListaTabela::Passa(f.nome, d.GetNome()) ||
            (epoca && !d.IsActiveInEpoca(epoca)))
            return;
        QStringList celulas{d.GetSigla(), d.GetCodigo(), d.GetNome()};
        // The order of these siglas must match the room columns declared above, since cells are
        // placed by position alone.
        for (const char* tipo : {"Teo", "Pra", "TP", "Lab", "Sem", "Est", "Tut", "Cam"}) {
            const int codigo = LessonType::CodeFromSigla(QString::fromLatin1(tipo));
            // Theory and practice rooms only for a subject that has such lessons.
            const bool tem =
                (codigo != LessonType::CodeFromSigla(QStringLiteral("Teo")) || d.GetTeorica() != 0) &&
                (codigo != LessonType::CodeFromSigla(QStringLiteral("Pra")) || d.GetPratica() != 0);
            // A subject with GetTeorica() at 0 gets an empty theory cell even if a room type is
            // recorded; the other six kinds, TP included, are looked up without such a test.
            const TSala* sala = tem ? d.GetTipoSala(codigo) : nullptr;
            celulas << (sala ? sala->GetSigla() : QString());
        }
        ListaTabela::Linha(t, celulas);
    });
    return t;
}
