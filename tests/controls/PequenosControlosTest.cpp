/*
 * Tests small controls through what they show and return. The drawn ones are rendered into images,
 * where sampled pixels are compared with exact colours, while the text box is driven by simulated
 * keystrokes and compared with its stored text. The folder picker never waits for a person: the
 * fixture installs a callback that plays the dialog's answer and records the title and initial
 * folder it saw. That callback is set on the picker class, not on one object, so each test's
 * teardown clears it.
 */
#include "controls/CaixaTexto.h"
#include "controls/CorStatic.h"
#include "controls/RedStatic.h"
#include "controls/SBDestination.h"
#include "controls/StaticGadget.h"
#include "controls/StaticTransp.h"

#include "support/Screens.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Pure blue, a colour the gadget doesn't use, so a pixel that is still blue was not drawn on.
const QRgb kFundo = qRgb(0, 0, 255);

QImage DesenhaGadget(const TStaticGadget& gadget, int dx, int dy) {
    // Larger than the rectangles drawn, so that painting outside them lands on the image and can
    // be seen.
    QImage imagem(160, 80, QImage::Format_RGB32);
    imagem.fill(kFundo);
    QPainter p(&imagem);
    gadget.Draw(p, dx, dy);
    return imagem;
}

// The box gives its lines back with "\n" whatever the stored text's line ends: the stored text
// is its text until the user changes what it shows (typing and erasing back changes nothing).
TEST(CaixaTextoTest, GivesTheStoredTextBackUntilTheUserChangesIt) {
    for (const QString& guardado : {QStringLiteral("Um\r\nDois"), QStringLiteral("Um\rDois")}) {
        SCOPED_TRACE(guardado.toStdString());
        CCaixaTexto caixa;
        caixa.SetTextoGuardado(guardado);
        // Typed characters go in at the cursor: it must be at the end for "!" to follow "Dois".
        caixa.moveCursor(QTextCursor::End);
        EXPECT_EQ(caixa.toPlainText(), QStringLiteral("Um\nDois"));
        EXPECT_FALSE(caixa.IsAlterado());
        EXPECT_EQ(caixa.GetTexto(), guardado);
        QTest::keyClicks(&caixa, QStringLiteral("!"));
        EXPECT_TRUE(caixa.IsAlterado());
        EXPECT_EQ(caixa.GetTexto(), QStringLiteral("Um\nDois!"));
        QTest::keyClick(&caixa, Qt::Key_Backspace);
        EXPECT_FALSE(caixa.IsAlterado());
        EXPECT_EQ(caixa.GetTexto(), guardado);
        // Once what it shows is saved as typed, that is the stored text.
        QTest::keyClicks(&caixa, QStringLiteral("!"));
        caixa.MarcaGuardado(caixa.GetTexto());
        EXPECT_FALSE(caixa.IsAlterado());
        EXPECT_EQ(caixa.GetTexto(), QStringLiteral("Um\nDois!"));
    }
}

TEST(StaticGadgetTest, DrawFillsTheRectangleMovedByTheOffsets) {
    // Left edge 10 - 5 = 5 and right edge 5 + 100 = 105, exclusive; top 20 and bottom 20 + 30 =
    // 50, exclusive.
    const QImage imagem = DesenhaGadget(TStaticGadget(QString(), 10, 20, 100, 30), -5, 0);
    // Every pixel of (5,20)-(105,50) is drawn, none outside it.
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const bool dentro = x >= 5 && x < 105 && y >= 20 && y < 50;
            // ASSERT stops at the first wrong pixel instead of reporting thousands of them.
            ASSERT_EQ(imagem.pixel(x, y) != kFundo, dentro) << x << "," << y;
        }
    // Grey inside a raised frame: light top and left edges, black bottom and right ones.
    EXPECT_EQ(imagem.pixel(50, 35), qRgb(192, 192, 192));
    // One pixel in from the top left corner is already grey: the light edge is one pixel thick.
    EXPECT_EQ(imagem.pixel(6, 21), qRgb(192, 192, 192));
    EXPECT_EQ(imagem.pixel(104, 35), qRgb(0, 0, 0));
    EXPECT_EQ(imagem.pixel(50, 49), qRgb(0, 0, 0));
    // The light edges only have to differ from the grey; their exact shade is not fixed here.
    EXPECT_NE(imagem.pixel(5, 35), qRgb(192, 192, 192));
    EXPECT_NE(imagem.pixel(50, 20), qRgb(192, 192, 192));
}

TEST(StaticGadgetTest, CaptionIsBlackAndCentred) {
    const QImage imagem = DesenhaGadget(TStaticGadget(QStringLiteral("Segunda"), 0, 0, 100, 30), 0, 0);
    imagem.save(QDir(ScreensDir()).filePath(QStringLiteral("static_gadget.png")));
    // The limits start beyond both ends, so the first dark pixel replaces them both.
    int esquerda = 100, direita = -1, pretos = 0;
    // Two pixels are skipped on each side, or the black right and bottom edges would count as
    // text.
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 98; ++x)
            if (qGray(imagem.pixel(x, y)) < 96) {
                ++pretos;
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
    // Needed before the centring check: with no dark pixel the limits stay 100 and -1, whose
    // middle, 49, would pass it.
    ASSERT_GT(pretos, 0);
    EXPECT_LE(std::abs((esquerda + direita) / 2 - 50), 3);
}

TEST(StaticTextTest, RedTextOnTheButtonFaceAndTealTextOnAnyBackground) {
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* vermelho = new CRedStatic(QStringLiteral("Atenção"), &janela);
    auto* teal = new CStaticTransp(QStringLiteral("Transparente"), &janela);
    auto* tealFundo = new CStaticTransp(QStringLiteral("Com fundo"), &janela);
    tealFundo->SetCorFundo(MakeOrvoColor(236, 237, 236));
    layout->addWidget(vermelho);
    layout->addWidget(teal);
    layout->addWidget(tealFundo);
    janela.show();

    EXPECT_EQ(vermelho->GetCorTexto(), QColor(255, 0, 0));
    EXPECT_EQ(vermelho->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(vermelho->GetCorFundo(), QApplication::palette().color(QPalette::Button));
    // The palette only tells which colour is meant; grabbing the widget shows that it is really
    // painted.
    EXPECT_EQ(vermelho->grab().toImage().pixelColor(1, 1), vermelho->GetCorFundo());

    for (CStaticTransp* s : {teal, tealFundo})
        EXPECT_EQ(s->palette().color(QPalette::WindowText), QColor(8, 82, 90));
    // With no background colour set, -1 is reported and Qt fills nothing, so what lies behind
    // shows through.
    EXPECT_EQ(teal->GetCorFundo(), -1);
    EXPECT_FALSE(teal->autoFillBackground());
    EXPECT_TRUE(tealFundo->autoFillBackground());
    EXPECT_EQ(tealFundo->grab().toImage().pixelColor(1, 1), QColor(236, 237, 236));
    SaveScreen(&janela, QStringLiteral("textos_estaticos"));
}

TEST(CorStaticTest, PaintsItsWholeAreaInItsColour) {
    CCorStatic amostra;
    amostra.resize(30, 12);
    amostra.SetCor(MakeOrvoColor(10, 200, 30));
    const QImage imagem = amostra.grab().toImage();
    EXPECT_EQ(imagem.pixelColor(0, 0), QColor(10, 200, 30));
    // The far corner is taken from the image's own size, since a grab can have more pixels than
    // the widget's 30 by 12 on a scaled display.
    EXPECT_EQ(imagem.pixelColor(imagem.width() - 1, imagem.height() - 1), QColor(10, 200, 30));
}

// The folder picker with its dialog answered by the test.
class FolderPickerTest : public ::testing::Test {
protected:
    // The callback holds this fixture's address, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { CBrowseForFolder::SetEscolha(nullptr); }
    void Responde(bool ok, const QString& pasta) {
        // The answer is captured by value because it is used later, when SelectFolder runs. The
        // folder is handed over even when ok is false, which lets a test check that a cancelled
        // choice is ignored.
        CBrowseForFolder::SetEscolha([this, ok, pasta](CBrowseForFolder& picker, QString& escolhida) {
            titulo = picker.GetTitle();
            // Only the export picker is asked for its initial folder; with another picker, inicial
            // stays as it was.
            if (auto* destino = dynamic_cast<CSBDestination*>(&picker))
                inicial = destino->GetInitialFolder();
            escolhida = pasta;
            return ok;
        });
    }
    QTemporaryDir dir;
    QString titulo, inicial;
};

TEST_F(FolderPickerTest, ExportDestinationReturnsAnExistingFolderOnly) {
    CSBDestination destino(nullptr, 162);
    destino.SetFlags(CBrowseForFolder::ReturnOnlyFsDirs | CBrowseForFolder::StatusText);
    destino.SetInitialFolder(dir.path());
    EXPECT_EQ(destino.GetFlags(), 5u);

    Responde(true, dir.path());
    ASSERT_TRUE(destino.SelectFolder());
    EXPECT_EQ(titulo, QStringLiteral("Escolha a pasta onde quer colocar os ficheiros de exportação"));
    EXPECT_EQ(inicial, dir.path());
    EXPECT_EQ(destino.GetSelectedFolder(), QFileInfo(dir.path()).absoluteFilePath());

    // Cancel changes nothing.
    Responde(false, QStringLiteral("/"));
    // The cancelled answer carries "/", a folder that exists, so only the cancel itself can keep
    // the earlier path.
    EXPECT_FALSE(destino.SelectFolder());
    EXPECT_EQ(destino.GetSelectedFolder(), QFileInfo(dir.path()).absoluteFilePath());

    // A choice that is no folder of the file system (a file, or nothing there): false, no path.
    const QString ficheiro = dir.filePath(QStringLiteral("a.txt"));
    QFile f(ficheiro);
    // The file has to exist, so that it is refused for being a file and not for being absent.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const QString& pasta : {ficheiro, dir.filePath(QStringLiteral("nao_existe")), QString()}) {
        Responde(true, pasta);
        EXPECT_FALSE(destino.SelectFolder()) << pasta.toStdString();
        // Unlike a cancel, a refused choice also clears the earlier selection: on the first pass
        // dir.path() was still selected.
        EXPECT_TRUE(destino.GetSelectedFolder().isEmpty());
    }
}

TEST_F(FolderPickerTest, TitleIdsBelowOneLeaveTheTitleUnset) {
    EXPECT_TRUE(CBrowseForFolder(nullptr, 0).GetTitle().isEmpty());
    EXPECT_EQ(CBrowseForFolder(nullptr, QStringLiteral("Pasta")).GetTitle(), QStringLiteral("Pasta"));
}

} // namespace
