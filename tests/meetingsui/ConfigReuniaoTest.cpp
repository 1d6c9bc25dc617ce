#include "meetings/ReunioesFixture.h"
#include "store/LinhasTabela.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "meetingsui/ConfigReuniao.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Types into the in-place editor that is open and ends the edit with the key.
void Escreve(QAbstractItemView* vista, const QString& texto, Qt::Key tecla = Qt::Key_Return) {
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "sem edição aberta";
    ASSERT_TRUE(vista->isAncestorOf(editor));
    if (!texto.isNull())
        editor->setText(texto);
    QTest::keyClick(editor, tecla);
    // The end of the edit is handled once the editor has gone.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QStringList Textos(QTreeWidget* arvore) {
    QStringList t;
    for (QTreeWidgetItemIterator i(arvore); *i; ++i)
        t << QString((*i)->parent() ? QStringLiteral("  ") : QString()) + (*i)->text(0);
    return t;
}

} // namespace

// The page on a term with one configuration of two days, shown in a window of its own.
class ConfigReuniaoPagina : public ::testing::Test {
protected:
    void SetUp() override {
        e.Configuracao(1, QStringLiteral("1º Período"), 45,
                       {{QStringLiteral("12/06/2024"), {QStringLiteral("14:00"), QStringLiteral("15:30")}},
                        {QStringLiteral("13/06/2024"), {QStringLiteral("9:00")}}});
        pagina = std::make_unique<CConfigReuniao>(&e.tab);
        pagina->resize(560, 380);
        pagina->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina.get()));
    }
    QTreeWidget* Arvore() { return pagina->GetArvore(); }
    QStringList Tabelas() {
        return Linhas(e.bd.get(), QStringLiteral("ReuniaoDias")) +
               Linhas(e.bd.get(), QStringLiteral("ReuniaoHoras"));
    }

    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    std::unique_ptr<CConfigReuniao> pagina;
};

TEST_F(ConfigReuniaoPagina, ANewDayNeedsADateAndANewHourKeepsHoursAndMinutes) {
    EXPECT_EQ(Textos(Arvore()), (QStringList{"1º Período", "  12/06/2024", "  13/06/2024"}));
    EXPECT_FALSE(pagina->IsModified());
    Arvore()->setCurrentItem(Arvore()->topLevelItem(0));
    QTest::mouseClick(Controlo<QPushButton>(pagina.get(), 1038), Qt::LeftButton);
    EXPECT_TRUE(pagina->IsModified());

    // "Novo Dia" left as it is, then a word: both refused, and the edit starts again.
    Escreve(Arvore(), QString());
    EXPECT_EQ(recorder->errors, (QStringList{"Data Inválida!"}));
    Escreve(Arvore(), QStringLiteral("amanhã"));
    EXPECT_EQ(recorder->errors.size(), 2);
    Escreve(Arvore(), QStringLiteral("3/6/2024"));
    EXPECT_EQ(recorder->errors.size(), 2);
    // The days stay in date order.
    EXPECT_EQ(Textos(Arvore()), (QStringList{"1º Período", "  03/06/2024", "  12/06/2024", "  13/06/2024"}));
    EXPECT_EQ(Arvore()->currentItem()->text(0), QStringLiteral("03/06/2024"));

    auto* novaHora = Controlo<QPushButton>(pagina.get(), 1039);
    ASSERT_TRUE(novaHora->isEnabled());
    QTest::mouseClick(novaHora, Qt::LeftButton);
    Escreve(pagina->GetHoras(), QStringLiteral("14h30"));
    EXPECT_EQ(recorder->errors.last(), QStringLiteral("Hora Inválida!"));
    Escreve(pagina->GetHoras(), QStringLiteral("14:30:50"));
    ASSERT_EQ(pagina->GetHoras()->topLevelItemCount(), 1);
    EXPECT_EQ(pagina->GetHoras()->topLevelItem(0)->text(0), QStringLiteral("14:30"));
    SaveScreen(pagina.get(), QStringLiteral("reunioes_pagina_configuracao"));

    ASSERT_TRUE(pagina->OnApply());
    EXPECT_FALSE(pagina->IsModified());
    EXPECT_EQ(
        e.bd.Scalar(QStringLiteral("SELECT Hora FROM ReuniaoHoras h JOIN ReuniaoDias d ON d.IDDia=h.IDDia "
                                   "WHERE d.Nome='03/06/2024'"))
            .toInt(),
        870);
}

TEST_F(ConfigReuniaoPagina, AnHourMovedOntoAnotherHoursTimeGoes) {
    QTreeWidgetItem* dia = Arvore()->topLevelItem(0)->child(0);
    Arvore()->setCurrentItem(dia);
    QTreeWidget* horas = pagina->GetHoras();
    ASSERT_EQ(horas->topLevelItemCount(), 2);
    // Onto its own time it stays; onto the other's time it goes.
    horas->setCurrentItem(horas->topLevelItem(1));
    horas->editItem(horas->topLevelItem(1));
    Escreve(horas, QStringLiteral("15:30"));
    EXPECT_EQ(horas->topLevelItemCount(), 2);
    horas->setCurrentItem(horas->topLevelItem(1));
    horas->editItem(horas->topLevelItem(1));
    Escreve(horas, QStringLiteral("14:00"));
    ASSERT_EQ(horas->topLevelItemCount(), 1);
    // A day shows its configuration's duration without letting it change.
    EXPECT_FALSE(Controlo<QLineEdit>(pagina.get(), 1001)->isEnabled());
    EXPECT_EQ(Controlo<QLineEdit>(pagina.get(), 1001)->text(), QStringLiteral("45"));
}

TEST_F(ConfigReuniaoPagina, EscapeClearsTheSelectionSoThatNovoMakesAConfiguration) {
    Arvore()->setCurrentItem(Arvore()->topLevelItem(0));
    auto* duracao = Controlo<QLineEdit>(pagina.get(), 1001);
    duracao->setText(QStringLiteral("60"));
    EXPECT_EQ(pagina->GetConfiguracoes().Procura(11)->m_Duracao, 60);

    Arvore()->setFocus();
    QTest::keyClick(Arvore(), Qt::Key_Escape);
    EXPECT_EQ(Arvore()->currentItem(), nullptr);
    Controlo<QLineEdit>(pagina.get(), 1002)->setText(QStringLiteral("Intercalares"));
    duracao->setText(QStringLiteral("30"));
    QTest::mouseClick(Controlo<QPushButton>(pagina.get(), 1038), Qt::LeftButton);
    Escreve(Arvore(), QStringLiteral("2º Período"));
    ASSERT_EQ(Arvore()->topLevelItemCount(), 2);
    const CReuniaoDiaData* nova = pagina->GetConfiguracoes().Procura(13);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->m_Nome, QStringLiteral("2º Período"));
    EXPECT_EQ(nova->m_Descricao, QStringLiteral("Intercalares"));
    EXPECT_EQ(nova->m_Duracao, 30);
}

// A duration pasted that is not a number is none: the configuration keeps its own, also once the
// user has gone to one of its days; "Novo", which would make a configuration with it, refuses it in
// its box as leaving it does (a beep, the text from the refused character selected, the focus
// there) and makes none.
TEST_F(ConfigReuniaoPagina, APastedDurationThatIsNotANumberIsNoDuration) {
    pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get()));
    auto* duracao = Controlo<FMEdit>(pagina.get(), 1001);
    const auto cola = [duracao](const QString& texto) {
        duracao->setFocus();
        duracao->selectAll();
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(duracao, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(duracao->text(), texto);
    };
    Arvore()->setCurrentItem(Arvore()->topLevelItem(0));
    cola(QStringLiteral("1h"));
    EXPECT_EQ(pagina->GetConfiguracoes().Procura(11)->m_Duracao, 45);
    EXPECT_FALSE(pagina->IsModified());
    Arvore()->setCurrentItem(Arvore()->topLevelItem(0)->child(0));
    EXPECT_EQ(duracao->text(), QStringLiteral("45"));
    EXPECT_EQ(pagina->GetConfiguracoes().Procura(11)->m_Duracao, 45);

    Arvore()->setCurrentItem(nullptr);
    cola(QStringLiteral("3x"));
    const int beeps = recorder->beeps;
    QTest::mouseClick(Controlo<QPushButton>(pagina.get(), 1038), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Arvore()->topLevelItemCount(), 1);
    EXPECT_GE(recorder->beeps - beeps, 1);
    EXPECT_TRUE(duracao->hasFocus());
    EXPECT_EQ(duracao->selectedText(), QStringLiteral("x"));
    EXPECT_FALSE(pagina->IsModified());
}

TEST_F(ConfigReuniaoPagina, DeletingAConfigurationTakesItsDaysAndAFailedApplyKeepsEverything) {
    const QStringList antes = Tabelas();
    Arvore()->setCurrentItem(Arvore()->topLevelItem(0));
    Arvore()->setFocus();
    QTest::keyClick(Arvore(), Qt::Key_Delete);
    EXPECT_EQ(Arvore()->topLevelItemCount(), 0);
    EXPECT_TRUE(pagina->GetConfiguracoes().IsEmpty());
    EXPECT_TRUE(pagina->IsModified());

    // The new configuration takes the freed id 1: its row is rewritten in place.
    e.FalhaInsercoes("ReuniaoDias");
    e.bd.db->Execute(QStringLiteral("CREATE TRIGGER falha_alteracao BEFORE UPDATE ON ReuniaoDias BEGIN "
                                    "SELECT RAISE(ABORT, 'disco cheio'); END"));
    QTest::mouseClick(Controlo<QPushButton>(pagina.get(), 1038), Qt::LeftButton);
    Escreve(Arvore(), QStringLiteral("Outra"));
    EXPECT_FALSE(pagina->OnApply());
    EXPECT_TRUE(pagina->IsModified());
    EXPECT_EQ(Tabelas(), antes);
    ASSERT_FALSE(recorder->errors.isEmpty());
    EXPECT_TRUE(recorder->errors.last().contains(QStringLiteral("disco cheio")));

    e.bd.db->Execute(QStringLiteral("DROP TRIGGER falha_ReuniaoDias"));
    e.bd.db->Execute(QStringLiteral("DROP TRIGGER falha_alteracao"));
    ASSERT_TRUE(pagina->OnApply());
    EXPECT_EQ(Linhas(e.bd.get(), QStringLiteral("ReuniaoDias")).size(), 1);
    EXPECT_EQ(e.bd.Count(QStringLiteral("ReuniaoHoras")), 0);
}
