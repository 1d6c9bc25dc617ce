// The table forms in their child window, on the store's small school: the keys reach the form
// through the window's actions, the status-bar indicators follow it, Enter moves between the
// fields, and closing writes and tells the main window.
#include "store/StoreFixture.h"
#include "support/FakeFramePrincipal.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "forms/DlgSelec.h"
#include "forms/TipoSalaView.h"
#include "framework/DialogRunner.h"
#include "framework/OrvoTabFrame.h"
#include "framework/OrvoTabListFrm.h"
#include "reportsui/OrvoListaView.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

class TabelaFormsTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        tabHora = Abre();
        ASSERT_TRUE(tabHora->GetEpoca());
        main.tabHora = tabHora.get();
        main.janela.show();
    }
    void TearDown() override {
        CDialogRunner::SetRunner(nullptr);
        StoreFixture::TearDown();
    }
    // The next pickers are answered: 'preenche' types into the picker, then OK (or Cancel).
    void Responde(std::function<void(TDlgSelec&)> preenche, bool ok = true) {
        CDialogRunner::SetRunner([this, preenche, ok](QDialog& dlg) {
            auto* picker = qobject_cast<TDlgSelec*>(&dlg);
            EXPECT_NE(picker, nullptr);
            if (!picker)
                return int(QDialog::Rejected);
            pickers.push_back(picker->IsLista());
            preenche(*picker);
            if (!ok)
                return int(QDialog::Rejected);
            picker->accept();
            return int(QDialog::Accepted);
        });
    }
    static void Texto(TDlgSelec& dlg, int id, const QString& texto) {
        if (auto* e = dlg.findChild<QLineEdit*>(QString::number(id)))
            e->setText(texto);
        else
            ADD_FAILURE() << id;
    }
    // Opens a form as the main window's command does.
    template <class View> View* AbreForm(const QString& titulo, int flag) {
        auto* view = new View(&main);
        frame = new COrvoTabFrame(&main);
        COrvoFormView::Abre(&main, frame, view, CFramePrincipal::ModoTabela, titulo, flag);
        QApplication::processEvents();
        return view;
    }
    // A key pressed in the focused control of the form's window.
    void Tecla(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo || !frame->isAncestorOf(alvo))
            alvo = frame;
        QTest::keyClick(alvo, key, mod);
    }
    QString Contador() const { return main.GetPaneText(4); }
    QString Modo() const { return main.GetPaneText(5); }

    std::unique_ptr<TabHora> tabHora;
    std::vector<bool> pickers;
    FakeFramePrincipal main;
    COrvoTabFrame* frame = nullptr;
};

} // namespace

TEST_F(TabelaFormsTest, RoomTypesOnAnEmptyTable) {
    Exec("DELETE FROM Salas");
    Exec("DELETE FROM Disciplinas");
    Exec("DELETE FROM TiposSala");
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    EXPECT_TRUE(main.IsOpenFlag(32800));
    EXPECT_EQ(Contador(), QStringLiteral("0 de 0 [ Tipo de Sala ]"));
    EXPECT_EQ(Modo(), QStringLiteral("Leitura"));
    EXPECT_TRUE(form->GetSigla()->isReadOnly());
    SaveScreen(frame, QStringLiteral("TipoSala_Leitura"));

    Tecla(Qt::Key_F7);
    EXPECT_EQ(Modo(), QStringLiteral("Edição"));
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    EXPECT_TRUE(form->GetSigla()->hasFocus());
    QTest::keyClicks(form->GetSigla(), QStringLiteral("LAB"));
    // Enter goes to the description, as Tab does; from the last field back to the first.
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(form->GetDescricao()->hasFocus());
    form->GetDescricao()->insert(QStringLiteral("Laboratório"));
    SaveScreen(frame, QStringLiteral("TipoSala_Edicao"));
    Tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form->GetSigla()->hasFocus());
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Count(QStringLiteral("TiposSala"), QStringLiteral("Sigla='LAB' AND Descricao='Laboratório'")),
              1);
    EXPECT_EQ(Contador(), QStringLiteral("1 de 1 [ Tipo de Sala ]"));
    EXPECT_EQ(Modo(), QStringLiteral("Leitura"));
}

TEST_F(TabelaFormsTest, PastedCharactersOutsideTheKeySetSaveNothing) {
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    Tecla(Qt::Key_F7);
    Tecla(Qt::Key_Insert);
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    QApplication::clipboard()->setText(QStringLiteral("A'B"));
    form->GetSigla()->setFocus();
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("A'B"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Count(QStringLiteral("TiposSala")), 1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(TabelaFormsTest, ChangeThenF11UpdatesAndMovesAndCloseInEditModeWrites) {
    Linha("TiposSala", "Sigla Descricao", {"P", "Pavilhão"});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    EXPECT_EQ(Contador(), QStringLiteral("1 de 2 [ Tipo de Sala ]"));
    // Ins and Ctrl+Del in read mode are off.
    EXPECT_EQ(form->IsCommandEnabled(32840), std::optional<bool>(false));
    Tecla(Qt::Key_F7);
    form->GetDescricao()->setText(QStringLiteral("Normalíssima"));
    Tecla(Qt::Key_F11);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='N'")).toString(),
              QStringLiteral("Normalíssima"));
    EXPECT_EQ(Contador(), QStringLiteral("2 de 2 [ Tipo de Sala ]"));
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("P"));
    // Ins then Esc drops the new record.
    Tecla(Qt::Key_Insert);
    EXPECT_TRUE(form->GetSigla()->text().isEmpty());
    QTest::keyClicks(form->GetSigla(), QStringLiteral("X"));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("P"));
    form->GetDescricao()->setText(QStringLiteral("Ginásio"));
    // Ctrl+F4 closes: the record is written, the flag cleared, the main window told.
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='P'")).toString(),
              QStringLiteral("Ginásio"));
    EXPECT_EQ(Count(QStringLiteral("TiposSala")), 2);
    EXPECT_FALSE(main.IsOpenFlag(32800));
    EXPECT_EQ(main.fechadas.size(), 1u);
}

TEST_F(TabelaFormsTest, CloseInReadModeWritesNothing) {
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    form->GetDescricao()->setText(QStringLiteral("Outra"));
    frame->close();
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='N'")).toString(),
              QStringLiteral("Normal"));
    EXPECT_EQ(main.fechadas.size(), 1u);
    EXPECT_FALSE(main.IsOpenFlag(32800));
}

TEST_F(TabelaFormsTest, F9FindsBySiglaOrNumberAndF8OpensOneListPerPick) {
    Linha("TiposSala", "Sigla Descricao", {"P", "Pavilhão"});
    Linha("TiposSala", "Sigla Descricao", {"L", "Laboratório"});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    // The store keeps the room types by sigla: L, N, P.
    Responde([](TDlgSelec& d) { Texto(d, 1003, QStringLiteral("p")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("P"));
    Responde([](TDlgSelec& d) { d.GetInicial()->setText(QStringLiteral("1")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("L"));
    // Nothing found, or Cancel: the record stays.
    Responde([](TDlgSelec& d) { d.GetInicial()->setText(QStringLiteral("9")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(Contador(), QStringLiteral("1 de 3 [ Tipo de Sala ]"));
    Responde([](TDlgSelec& d) { Texto(d, 1003, QStringLiteral("N")); }, false);
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("L"));
    EXPECT_EQ(pickers, (std::vector<bool>{false, false, false, false}));

    // Two lists: one export item in the table menu; each list a child window with its range.
    Responde([](TDlgSelec& d) {
        d.GetInicial()->setText(QStringLiteral("1"));
        d.GetFinal()->setText(QStringLiteral("2"));
    });
    for (int i = 0; i < 2; ++i) {
        frame->setFocus();
        QTest::keyClick(frame, Qt::Key_F8);
    }
    EXPECT_EQ(std::count(main.menus[130].begin(), main.menus[130].end(), 32935), 1);
    auto* lista = qobject_cast<COrvoTabListFrm*>(main.ActiveChildFrame());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista - Tipos Sala"));
    EXPECT_EQ(lista->GetOwnerForm(), form);
    EXPECT_EQ(lista->GetCondicao(1), QStringLiteral("1"));
    auto* view = qobject_cast<COrvoListaView*>(lista->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTabela().NumLinhasExibidas(), 2);
    SaveScreen(lista, QStringLiteral("TipoSala_Lista"));
    // Ctrl+F4 and the close box both tell the main window.
    const size_t antes = main.fechadas.size();
    QTest::keyClick(lista, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    COrvoTabListFrm* outra = nullptr;
    for (QMdiSubWindow* w : main.mdi->subWindowList())
        if (auto* l = qobject_cast<COrvoTabListFrm*>(w))
            outra = l;
    ASSERT_NE(outra, nullptr);
    outra->close();
    QApplication::processEvents();
    EXPECT_EQ(main.fechadas.size(), antes + 2);
}
