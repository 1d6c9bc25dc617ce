// The watch over the boxes of the tests of windows (support/VigiaCaixas.h): a box nobody answers
// fails its test with its title and text instead of hanging it, and the answerers wait for their
// box however late it comes, up to the bound.
#include "support/Dialogos.h"
#include "support/Espera.h"

#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

using namespace std::chrono_literals;

namespace {

// The bound of these tests, far below the real one, so that they end soon.
constexpr auto kLimite = 300ms;

class VigiaCaixasTest : public ::testing::Test {
protected:
    void SetUp() override { VigiaCaixas::Instancia().SetLimite(kLimite); }
};

TEST_F(VigiaCaixasTest, ABoxNobodyAnswersFailsTheTestWithItsTitleAndText) {
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Gravar"),
                      QStringLiteral("Deseja gravar as alterações ?"), QMessageBox::Yes | QMessageBox::No);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_NONFATAL_FAILURE(caixa.exec(), "QMessageBox \"Gravar\": Deseja gravar as alterações ?");
    EXPECT_FALSE(caixa.isVisible()) << "closed, and its exec() returned";
    std::cout << "[ figures ] box closed by the watch after " << relogio.elapsed() << " ms (bound "
              << kLimite.count() << " ms)\n";
}

// A dialog of the program's kind, and one it opens in turn: each unanswered dialog is told by its
// labels; after the first the test has failed, and the next is closed sooner.
TEST_F(VigiaCaixasTest, ADialogNobodyAnswersIsToldByItsLabels) {
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Época"));
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(new QLabel(QStringLiteral("Escolha a época a abrir"), &dialogo));
    int resultado = -1;
    EXPECT_NONFATAL_FAILURE(resultado = dialogo.exec(), "QDialog \"Época\": Escolha a época a abrir");
    EXPECT_EQ(resultado, QDialog::Rejected);
}

TEST_F(VigiaCaixasTest, AnAnswererWhoseBoxNeverComesFailsAtTheBoundWithTheBoxsName) {
    bool respondida = false;
    EXPECT_NONFATAL_FAILURE(
        {
            NoDialogo<QMessageBox>([&](QMessageBox*) { respondida = true; });
            EXPECT_TRUE(EsperaQue([] { return VigiaCaixas::Instancia().Pendentes() == 0; }));
        },
        "NoDialogo<QMessageBox>: a caixa não abriu");
    EXPECT_FALSE(respondida);
}

// A box left on the screen (opened without waiting for it) fails the test when it ends.
TEST_F(VigiaCaixasTest, ABoxLeftOpenFailsTheTestAtItsEnd) {
    QMessageBox caixa(QMessageBox::Information, QStringLiteral("Exportar"),
                      QStringLiteral("Exportação concluída."));
    caixa.open();
    ASSERT_TRUE(caixa.isVisible());
    EXPECT_NONFATAL_FAILURE(VigiaCaixas::Instancia().Termina(), "Exportação concluída.");
    EXPECT_FALSE(caixa.isVisible());
}

// Answers set up before the boxes open: a late box is still answered, and so is a box that an
// answer opens inside the first box's loop.
TEST_F(VigiaCaixasTest, ALateBoxAndABoxOpenedByAnAnswerAreAnswered) {
    VigiaCaixas::Instancia().SetLimite(LimiteEspera);
    QString dentro;
    NaCaixa(QStringLiteral("Primeira"), [&](QMessageBox* caixa) {
        QMessageBox segunda(QMessageBox::Question, QString(), QStringLiteral("Segunda"),
                            QMessageBox::Yes | QMessageBox::No, caixa);
        dentro = segunda.exec() == QMessageBox::Yes ? QStringLiteral("sim") : QStringLiteral("não");
        caixa->button(QMessageBox::Ok)->click();
    });
    NaCaixa(QStringLiteral("Segunda"), [](QMessageBox* caixa) { caixa->button(QMessageBox::Yes)->click(); });
    // The first box comes after a round of events that had no box.
    bool vista = false;
    QTimer::singleShot(0, [&] {
        QMessageBox primeira(QMessageBox::Information, QString(), QStringLiteral("Primeira"));
        primeira.exec();
        vista = true;
    });
    ASSERT_TRUE(EsperaQue([&] { return vista; }));
    EXPECT_EQ(dentro, QStringLiteral("sim"));
    EXPECT_EQ(VigiaCaixas::Instancia().Pendentes(), 0u);
}

} // namespace
