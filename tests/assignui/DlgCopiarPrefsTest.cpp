// "Copiar Preferências": the source and targets it hands back, and its refusals.
#include "../assign/AtribFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "assignui/DlgCopiarPrefDocente.h"
#include "assignui/DlgCopiarPrefsDisciplina.h"
#include "assignui/DlgCopiarPrefsSala.h"
#include "assignui/DlgCopiarPrefsTurma.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

using DlgCopiarPrefsTest = AtribTest;

// Gives each row as its first column, or as "first|second" when the list has more columns. The
// subject list needs both parts to identify a row, and a test below splits the text at the bar to
// find the subject again.
QStringList Linhas(const QTreeWidget* l) {
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(0) +
                 (l->columnCount() > 1 ? QLatin1Char('|') + l->topLevelItem(i)->text(1) : QString());
    return r;
}

// Clears first, so the selection is exactly the rows whose first column is in the list. Names that
// match no row are passed over in silence.
void Seleciona(QTreeWidget* l, const QStringList& textos) {
    l->clearSelection();
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (textos.contains(l->topLevelItem(i)->text(0)))
            l->topLevelItem(i)->setSelected(true);
}

TEST_F(DlgCopiarPrefsTest, TargetsReachTheArraySortedAfterTheSource) {
    Abre();
    QList<TemHorario*> lista;
    // The dialog fills lista on a successful accept: the source at index 0, the targets after it.
    CDlgCopiarPrefsTurma dlg(nullptr, tab.get(), &lista);
    QTreeWidget* escolha = dlg.GetLista();
    EXPECT_EQ(Linhas(escolha), (QStringList{"10A", "10B", "11A"}));
    // Several selected: "De" takes the first only.
    Seleciona(escolha, {"10B", "11A"});
    dlg.EscolheOrigem();
    EXPECT_EQ(dlg.GetOrigem(), QStringList{"10B"});
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1001)->text(), QStringLiteral("10B"));
    // "Para" twice keeps the second choice; C, A come out as A, C.
    Seleciona(escolha, {"10B"});
    dlg.EscolheDestinos();
    Seleciona(escolha, {"11A", "10A"});
    dlg.EscolheDestinos();
    // The first "Para" had put 10B here. The second replaced the list instead of adding to it.
    EXPECT_EQ(Linhas(dlg.GetDestinos()), (QStringList{"10A", "11A"}));
    dlg.show();
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgCopiarPrefsTurma")));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // 10B comes first although it sorts after 10A, because position 0 belongs to the source; just
    // the targets are in order.
    EXPECT_EQ(lista, (QList<TemHorario*>{tab->GetTurmaHorario(QStringLiteral("10B")),
                                         tab->GetTurmaHorario(QStringLiteral("10A")),
                                         tab->GetTurmaHorario(QStringLiteral("11A"))}));
}

TEST_F(DlgCopiarPrefsTest, RefusesWithoutSourceOrWithATargetOpen) {
    Abre();
    QList<TemHorario*> lista;
    {
        CDlgCopiarPrefsSala dlg(nullptr, tab.get(), &lista);
        // A target but no source, which is enough for the accept to be refused with the list left
        // empty.
        Seleciona(dlg.GetLista(), {"S2"});
        dlg.EscolheDestinos();
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(recorder->errors, QStringList{"Cópia falhada. Necessita preencher todos os campos."});
    EXPECT_TRUE(lista.isEmpty());
    // Starts the count of messages afresh, so that the check after the loop sees the two passes
    // alone.
    recorder->errors.clear();
    SalaHorario* s1 = tab->GetSalaHorario(QStringLiteral("S1"));
    SalaHorario* s2 = tab->GetSalaHorario(QStringLiteral("S2"));
    // The target S2 is the open timetable in the first pass and the source S1 in the second. The
    // casts give both pointers one type, which the braced list needs.
    for (const TemHorario* aberto :
         {static_cast<const TemHorario*>(s2), static_cast<const TemHorario*>(s1)}) {
        // The last argument tells the dialog whether a timetable is open; here exactly one of them
        // is.
        CDlgCopiarPrefsSala dlg(nullptr, tab.get(), &lista,
                                [aberto](const TemHorario* h) { return h == aberto; });
        Seleciona(dlg.GetLista(), {"S1"});
        dlg.EscolheOrigem();
        Seleciona(dlg.GetLista(), {"S2"});
        dlg.EscolheDestinos();
        dlg.accept();
        // A target's window refuses; the source's is fine.
        EXPECT_EQ(dlg.result(), aberto == s2 ? QDialog::Rejected : QDialog::Accepted);
    }
    // One message from two passes: the open target was refused and the open source raised nothing.
    EXPECT_EQ(
        recorder->errors,
        QStringList{"Cópia falhada. Necessita fechar os horários para onde quer copiar as preferências."});
    EXPECT_EQ(lista, (QList<TemHorario*>{s1, s2}));
}

TEST_F(DlgCopiarPrefsTest, SubjectRowsKeepTheSolutionsOrder) {
    Abre();
    QList<TemHorario*> lista;
    CDlgCopiarPrefsDisciplina dlg(nullptr, tab.get(), &lista);
    QTreeWidget* escolha = dlg.GetLista();
    // Rows up to index 3 are used below, and topLevelItem gives null past the end.
    ASSERT_GE(escolha->topLevelItemCount(), 4);
    escolha->topLevelItem(0)->setSelected(true);
    dlg.EscolheOrigem();
    // Without this, row 0 would stay selected and become a target of itself.
    escolha->clearSelection();
    escolha->topLevelItem(3)->setSelected(true);
    escolha->topLevelItem(1)->setSelected(true);
    dlg.EscolheDestinos();
    const QStringList linhas = Linhas(escolha);
    // Row 3 was selected before row 1, yet they come out as 1, 3: the order is that of the list,
    // not of the clicks.
    EXPECT_EQ(Linhas(dlg.GetDestinos()), (QStringList{linhas[1], linhas[3]}));
    dlg.show();
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgCopiarPrefsDisciplina")));
    dlg.accept();
    ASSERT_EQ(lista.size(), 3);
    // Turns a "first|second" row back into the object that the dialog should have put in the list.
    const auto procura = [&](const QString& linha) {
        const QStringList t = linha.split(QLatin1Char('|'));
        return static_cast<TemHorario*>(tab->GetDiscAtrib(t[0], t[1]));
    };
    EXPECT_EQ(lista[0], procura(linhas[0]));
    EXPECT_EQ(lista[2], procura(linhas[3]));
    // Needed because the comparison above would also hold if both the lookup and the dialog gave
    // null.
    EXPECT_NE(lista[0], nullptr);
}

TEST_F(DlgCopiarPrefsTest, DeWithoutSelectionEmptiesOnlyTheSubjectsSource) {
    Abre();
    using Cria = std::function<std::unique_ptr<CDlgCopiarPrefs>(QList<TemHorario*>*)>;
    // One row for each kind of dialog, with the function that builds it and whether "De" without a
    // selection empties its source. The dialogs share a base class, so the loop below can treat
    // them alike.
    const struct {
        const char* nome;
        Cria cria;
        bool esvazia;
    } casos[] = {
        {"turma",
         [&](QList<TemHorario*>* l) { return std::make_unique<CDlgCopiarPrefsTurma>(nullptr, tab.get(), l); },
         false},
        {"docente",
         [&](QList<TemHorario*>* l) {
             return std::make_unique<CDlgCopiarPrefDocente>(nullptr, tab.get(), l);
         },
         false},
        {"sala",
         [&](QList<TemHorario*>* l) { return std::make_unique<CDlgCopiarPrefsSala>(nullptr, tab.get(), l); },
         false},
        {"disciplina",
         [&](QList<TemHorario*>* l) {
             return std::make_unique<CDlgCopiarPrefsDisciplina>(nullptr, tab.get(), l);
         },
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The recorder is shared by all the passes, so a message from one case must not reach the
        // next.
        recorder->errors.clear();
        QList<TemHorario*> lista;
        std::unique_ptr<CDlgCopiarPrefs> dlg = caso.cria(&lista);
        QTreeWidget* escolha = dlg->GetLista();
        ASSERT_GE(escolha->topLevelItemCount(), 2);
        escolha->topLevelItem(0)->setSelected(true);
        dlg->EscolheOrigem();
        const QStringList origem = dlg->GetOrigem();
        // Makes sure there is a source to lose; with an empty one, keeping and emptying would look
        // the same.
        ASSERT_FALSE(origem.isEmpty());
        // The source taken away (Ctrl+click) and "De" pressed again.
        escolha->clearSelection();
        dlg->EscolheOrigem();
        // The class, teacher and room dialogs keep the source chosen before; the subject dialog
        // ends up with none. The text field is checked too, so what is shown and what is held have
        // to agree.
        EXPECT_EQ(dlg->GetOrigem(), caso.esvazia ? QStringList() : origem);
        EXPECT_EQ(Controlo<QLineEdit>(dlg.get(), 1001)->text().isEmpty(), caso.esvazia);
        escolha->topLevelItem(1)->setSelected(true);
        dlg->EscolheDestinos();
        dlg->accept();
        // The emptied source leads to the refusal for missing fields, although a target was
        // chosen. The other dialogs accept and return two entries, the kept source and row 1.
        if (caso.esvazia) {
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            EXPECT_EQ(recorder->errors, QStringList{"Cópia falhada. Necessita preencher todos os campos."});
            EXPECT_TRUE(lista.isEmpty());
        } else {
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_TRUE(recorder->errors.isEmpty());
            EXPECT_EQ(lista.size(), 2);
        }
    }
}

} // namespace
