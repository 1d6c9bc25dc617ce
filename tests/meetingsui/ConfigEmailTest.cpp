#include "meetings/ReunioesFixture.h"
#include "meetings/SinkSmtp.h"
#include "support/Dialogos.h"
#include "support/FakeFramePrincipal.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "meetings/CofreSenhas.h"
#include "meetingsui/ConfigEmail.h"
#include "meetingsui/DlgServidorEmail.h"
#include "platform/OrvoSettings.h"
#include "reportsui/ListaViewBugs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// A keyring that answers nothing, as a desktop without one.
struct SemCofre : CCofreSenhas {
    std::optional<QString> Le(const QString&, const QString&) override { return std::nullopt; }
    bool Guarda(const QString&, const QString&, const QString&) override { return false; }
    void Esquece(const QString&, const QString&) override {}
};

} // namespace

// Two configurations of which only the second has a saved plan; Ana (7A) has an address, Eva
// (7A) none; 7A meets in the future, 7B met already.
class ConfigEmailPagina : public ::testing::Test {
protected:
    void SetUp() override {
        COrvoSettings::SetConfigRoot(pasta.path());
        anterior = CCofreSenhas::Install(std::make_shared<SemCofre>());
        ProfessorHorario* ana = e.Docente(1, QStringLiteral("Ana Sousa"), QStringLiteral("ana@escola.pt"));
        e.Turma(QStringLiteral("7A"), {ana, e.Docente(2, QStringLiteral("Eva Reis"))});
        e.Turma(QStringLiteral("7B"), {ana});
        e.Configuracao(1, QStringLiteral("Intercalares"), 30, {});
        e.Configuracao(2, QStringLiteral("1º Período"), 60, {});
        e.Insere("Reunioes", {1, 2, 0, QStringLiteral("7A"), CDateTime(2099, 6, 12, 15, 30).GetOleDate(),
                              QStringLiteral("S12")});
        e.Insere("Reunioes", {1, 2, 1, QStringLiteral("7B"), CDateTime(2020, 6, 12, 15, 30).GetOleDate(),
                              QStringLiteral("S1")});
    }
    void TearDown() override { CCofreSenhas::Install(anterior); }
    std::unique_ptr<CConfigEmail> Pagina() {
        auto p = std::make_unique<CConfigEmail>(&e.tab);
        p->resize(520, 360);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        return p;
    }

    QTemporaryDir pasta;
    std::shared_ptr<CCofreSenhas> anterior;
    ScopedMessageRecorder recorder;
    EscolaReunioes e;
};

TEST_F(ConfigEmailPagina, OffersOnlyConfigurationsWithASavedPlan) {
    auto pagina = Pagina();
    ASSERT_EQ(pagina->GetReunioes()->count(), 1);
    EXPECT_EQ(pagina->GetReunioes()->currentText(), QStringLiteral("1º Período"));
    EXPECT_EQ(pagina->GetReunioes()->currentData().toInt(), 2);
    EXPECT_TRUE(pagina->GetEnviar()->isEnabled());
    EXPECT_EQ(pagina->GetDias()->text(), QStringLiteral("2"));
    EXPECT_FALSE(pagina->IsModified());
    SaveScreen(pagina.get(), QStringLiteral("reunioes_pagina_email"));

    e.bd.db->Execute(QStringLiteral("DELETE FROM Reunioes"));
    pagina->OnInitDialog();
    EXPECT_EQ(pagina->GetReunioes()->count(), 0);
    EXPECT_FALSE(pagina->GetEnviar()->isEnabled());
    pagina->OnEnviarEmails(); // nothing chosen: nothing happens
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(ConfigEmailPagina, ApplyStoresZeroDaysAndTheTemplateAsTyped) {
    auto pagina = Pagina();
    const QString texto = QStringLiteral("Caro(a) $NOME$, a reunião d'\"A\" turma $TURMA$.");
    pagina->GetTexto()->setPlainText(texto);
    pagina->GetDias()->setText(QStringLiteral("0"));
    EXPECT_TRUE(pagina->IsModified());
    ASSERT_TRUE(pagina->OnApply());
    EXPECT_FALSE(pagina->IsModified());
    EXPECT_EQ(e.bd.Scalar(QStringLiteral("SELECT EmailMsg FROM Email")).toString(), texto);
    EXPECT_EQ(e.bd.Scalar(QStringLiteral("SELECT DiasAvanco FROM Email")).toInt(), 0);
    // At most 500 characters.
    pagina->GetTexto()->setPlainText(QString(600, QLatin1Char('x')));
    EXPECT_EQ(pagina->GetTexto()->toPlainText().size(), 500);
}

TEST_F(ConfigEmailPagina, SendingAsksForTheServerThenWarnsAndListsWhatCouldNotGo) {
    SinkSmtp sink{QStringList{QStringLiteral("ana@escola.pt")}};
    auto pagina = Pagina();
    std::vector<BugData> falhas;
    pagina->SetMostraFalhas([&](const std::vector<BugData>& f) { falhas = f; });
    pagina->GetTexto()->setPlainText(QStringLiteral("Olá $NOME$"));

    // First a server that cannot be used: refused in the dialog, which stays open.
    NoDialogo<CDlgServidorEmail>([&](CDlgServidorEmail* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("servidor"))->setText(QStringLiteral("smtp.escola.pt"));
        dlg->findChild<QComboBox*>(QStringLiteral("seguranca"))->setCurrentIndex(CDefinicoesEmail::Nenhuma);
        dlg->findChild<QLineEdit*>(QStringLiteral("remetente"))
            ->setText(QStringLiteral("secretaria@escola.pt"));
        dlg->findChild<QLineEdit*>(QStringLiteral("utilizador"))->setText(QStringLiteral("secretaria"));
        dlg->findChild<QLineEdit*>(QStringLiteral("senha"))->setText(QStringLiteral("segredo"));
        dlg->findChild<QCheckBox*>(QStringLiteral("guardar"))->setChecked(true);
        SaveScreen(dlg, QStringLiteral("reunioes_servidor_email"));
        dlg->accept();
        EXPECT_TRUE(dlg->isVisible());
        dlg->findChild<QLineEdit*>(QStringLiteral("servidor"))->setText(QStringLiteral("127.0.0.1"));
        dlg->findChild<QSpinBox*>(QStringLiteral("porta"))->setValue(sink.Porta());
        dlg->accept();
    });
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);

    // The refused server, the keyring that did not answer, then the warnings.
    ASSERT_EQ(recorder->errors.size(), 3);
    EXPECT_EQ(recorder->errors[0],
              QStringLiteral("Sem TLS só é possível enviar para um servidor neste computador."));
    EXPECT_TRUE(recorder->errors[1].contains(QStringLiteral("porta-chaves")));
    EXPECT_EQ(recorder->errors[2], QStringLiteral("Existem algumas reuniões cuja data já é passada!\n"
                                                  "Existem alguns docentes sem email atribuido!"));
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].registo, QStringLiteral("Ana Sousa <ana@escola.pt> - Turma 7A"));
    // The settings were kept, the password was not.
    const CDefinicoesEmail lidas = CDefinicoesEmail::Le();
    EXPECT_EQ(lidas.servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(lidas.remetente, QStringLiteral("secretaria@escola.pt"));
    EXPECT_EQ(lidas.seguranca, CDefinicoesEmail::Nenhuma);
    QFile definicoes(QDir(pasta.path()).filePath(QStringLiteral("user/Zelt/ORVO/18.ini")));
    ASSERT_TRUE(definicoes.open(QIODevice::ReadOnly));
    const QByteArray escrito = definicoes.readAll();
    EXPECT_TRUE(escrito.contains("secretaria@escola.pt"));
    EXPECT_FALSE(escrito.contains("segredo"));
}

TEST(ConfigEmailFalhas, UnsentMessagesOpenTheDataProblemListInTheMainWindow) {
    FakeFramePrincipal frame;
    frame.GetJanela()->show();
    CConfigEmail::NaListaDeErros (&frame)(
        {BugData{QStringLiteral("Ana Sousa <ana@escola.pt> - Turma 7A"),
                 QStringLiteral("550 Caixa inexistente")},
         BugData{QStringLiteral("Eva Reis <eva> - Turma 7B"), QStringLiteral("Endereço inválido.")}});
    COrvoChildFrame* janela = frame.ActiveChildFrame();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), CConfigEmail::GetTituloFalhas());
    auto* lista = janela->findChild<CListaViewBugs*>();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->GetLista()->topLevelItemCount(), 2);
    EXPECT_EQ(lista->GetLista()->topLevelItem(0)->text(1), QStringLiteral("550 Caixa inexistente"));
    SaveScreen(frame.GetJanela(), QStringLiteral("reunioes_emails_nao_enviados"));
}
