// The table forms from the main window: each command opens its form once, in the table mode,
// and the status bar's indicators follow the active form.
#include "app/AppFixture.h"

#include "app/MainFrame.h"
#include "controls/FMEdit.h"
#include "forms/EpocaView.h"
#include "forms/TipoSalaView.h"
#include "framework/OrvoChildFrame.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

#include <QMdiArea>

TEST_F(AppTest, ATableCommandOpensItsFormOnceInTableMode) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Activo(frame, 32800));
    frame->OnCommand(32800);
    QCoreApplication::processEvents();
    COrvoChildFrame* janela = frame->ActiveChildFrame();
    ASSERT_NE(janela, nullptr);
    auto* form = qobject_cast<CTipoSalaView*>(janela->GetView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Tipo de Sala"));
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoTabela);
    EXPECT_FALSE(Activo(frame, 32800));
    EXPECT_TRUE(Activo(frame, 32801));
    EXPECT_EQ(frame->GetPaneText(4), QStringLiteral("1 de 1 [ Tipo de Sala ]"));
    EXPECT_EQ(frame->GetPaneText(5), QStringLiteral("Leitura"));
    // The keys reach the form: F7 edits, and the indicators follow.
    QTest::keyClick(form->GetSigla(), Qt::Key_F7);
    EXPECT_EQ(frame->GetPaneText(5), QStringLiteral("Edição"));
    EXPECT_TRUE(frame->GetRegistry()->Action(ID_EDITAR)->isChecked());
    form->GetDescricao()->setText(QStringLiteral("Normal grande"));
    SaveScreen(frame, QStringLiteral("main_tipo_sala"));

    // "Fecha tudo" closes the form through its close: the edit is written, the command is on.
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->ActiveChildFrame(), nullptr);
    EXPECT_TRUE(Activo(frame, 32800));
    app.reset();
    CADODatabase base;
    base.Open(path);
    CADORecordset rs(&base);
    rs.Open(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='N'"), QVariantList());
    QVariant v;
    rs.GetFieldValueByIndex(0, v);
    EXPECT_EQ(v.toString(), QStringLiteral("Normal grande"));
}

TEST_F(AppTest, EachTableCommandIsOffWhileItsFormIsOpen) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    for (int id : {32799, 32800, 32801, 32802, 33026, 32803, 33105, 32805}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Activo(frame, id));
        frame->OnCommand(id);
        QCoreApplication::processEvents();
        ASSERT_NE(frame->ActiveChildFrame(), nullptr);
        EXPECT_FALSE(Activo(frame, id));
        frame->ActiveChildFrame()->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Activo(frame, id));
    }
}

// The term form opens on a database without terms; the first term typed is created with the
// default settings and shown.
TEST_F(AppTest, TheTermFormCreatesTheFirstTerm) {
    Exec("UPDATE Definicoes SET EpocaInicio=?", {0});
    Exec("DELETE FROM Epocas");
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Activo(frame, 32799));
    frame->OnCommand(32799);
    QCoreApplication::processEvents();
    COrvoChildFrame* janela = frame->ActiveChildFrame();
    ASSERT_NE(janela, nullptr);
    auto* form = qobject_cast<CEpocaView*>(janela->GetView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Época"));
    EXPECT_EQ(frame->GetPaneText(4), QStringLiteral("0 de 0 [ Época ]"));
    QTest::keyClick(form->GetSigla(), Qt::Key_F7);
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    QTest::keyClicks(form->GetSigla(), QStringLiteral("2025/26"));
    form->GetDia()->setText(QStringLiteral("1"));
    form->GetMes()->setText(QStringLiteral("9"));
    form->GetAno()->setText(QStringLiteral("25"));
    QTest::keyClick(form->GetSigla(), Qt::Key_F7);
    EXPECT_EQ(frame->GetPaneText(4), QStringLiteral("1 de 1 [ Época ]"));
    EXPECT_EQ(form->GetAno()->text(), QStringLiteral("2025"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    app.reset();
    CADODatabase base;
    base.Open(path);
    CADORecordset rs(&base);
    rs.Open(QStringLiteral("SELECT Sigla FROM Epocas WHERE IDPai=0"), QVariantList());
    QVariant v;
    rs.GetFieldValueByIndex(0, v);
    EXPECT_EQ(v.toString(), QStringLiteral("2025/26"));
}

// The open term's sigla changed in the term form: the main window's title names it at once, by the
// rule that opening a term follows.
TEST_F(AppTest, TheTitleNamesTheOpenTermBySiglaChangedInTheTermForm) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 [T1]").arg(pastaDados));
    frame->OnCommand(32799);
    QCoreApplication::processEvents();
    auto* form = qobject_cast<CEpocaView*>(frame->ActiveChildFrame()->GetView());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetSigla()->text(), QStringLiteral("T1"));
    QTest::keyClick(form->GetSigla(), Qt::Key_F7);
    form->GetSigla()->setText(QStringLiteral("T1b"));
    QTest::keyClick(form->GetSigla(), Qt::Key_F7);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frame->GetTabHora()->GetEpoca()->GetSigla(), QStringLiteral("T1b"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 [T1b]").arg(pastaDados));
    SaveScreen(frame, QStringLiteral("titulo_sigla_da_epoca"));
}
