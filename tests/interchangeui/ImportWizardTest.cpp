// The two import wizards: the term page, then the page of the platform's files.

#include "store/StoreFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "interchangeui/ImportDigitalisPage2.h"
#include "interchangeui/ImportDigitalisWizard.h"
#include "interchangeui/ImportEpocaPage.h"
#include "interchangeui/ImportNonioPage.h"
#include "interchangeui/ImportNonioWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Terms T1 (16 Sep 2024, the fixture's), T2 (6 Jan 2025), T0 (1 Sep 2023) and a week of T1.
class ImportWizardTest : public StoreFixture {
protected:
    // The insertion order is not the date order: T0, the oldest term, goes in last and takes
    // number 4. A test can then tell a term's number from its row in the list.
    void SetUp() override {
        StoreFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        // S1 differs from the terms in its fourth argument, 1 instead of 0, and must not show up
        // in the wizard's list.
        Epoca(3, QStringLiteral("S1"), QDate(2024, 10, 7), 1, 5, 6);
        Epoca(4, QStringLiteral("T0"), QDate(2023, 9, 1), 0, 5, 6);
        tab = Abre();
    }
    void TearDown() override {
        // The chooser is static, so one installed by a test would last into the next. A lambda
        // that captures a test's locals by reference would then point at dead variables.
        CImportFicheirosPage::SetEscolheFicheiro(nullptr);
        StoreFixture::TearDown();
    }
    // Creates the file in the test's own folder and returns its full path. The content is a token
    // element, since these tests depend only on whether the file exists.
    QString Ficheiro(const char* nome) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write("<x/>");
        return caminho;
    }
    // A button of a window that was never shown is not visible, so the wizard must be shown before
    // this can return true. A false result does not say which of the two conditions failed.
    static bool Activo(QWizard& w, QWizard::WizardButton b) {
        return w.button(b)->isVisible() && w.button(b)->isEnabled();
    }
    // Shows the wizard and waits until it is the active window (the focus moves in it).
    static void Mostra(QWizard& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        // ASSERT_TRUE returns from the function it stands in, so the helper has to be void, and a
        // failure here ends the helper but not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The edit gets the focus as a click would give it.
    static void Foca(QLineEdit* edit) {
        // Qt gives the focus to a widget only in the active window, so Mostra must have run first.
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // The wizards receive this as a raw pointer. They are locals of the test body, so they are
    // gone before the fixture releases it.
    std::unique_ptr<TabHora> tab;
    // A fresh folder for each test, removed with the fixture, so a file exists in it only if the
    // test itself created it.
    QTemporaryDir pasta;
};

} // namespace

// The list starts with nothing chosen: the term number is 0 and Next stays disabled until a row is
// picked.
TEST_F(ImportWizardTest, TheTermPageOffersTheTermsByDateAndNextWaitsForOne) {
    CImportDigitalisWizard wizard(tab.get(), QStringLiteral("Assistente de importação de dados da plataforma "
                                                            "SiGES-DIGITALIS"));
    wizard.resize(560, 460);
    Mostra(wizard);
    CImportEpocaPage* pagina = wizard.GetPaginaEpoca();
    ASSERT_EQ(wizard.currentPage(), pagina);
    QComboBox* epocas = Controlo<QComboBox>(pagina, 1078);
    ASSERT_NE(epocas, nullptr);
    QStringList siglas;
    for (int i = 0; i < epocas->count(); ++i)
        siglas << epocas->itemText(i);
    EXPECT_EQ(siglas, (QStringList{"T0", "T1", "T2"})) << "terms only, oldest first";
    EXPECT_EQ(Controlo<QLabel>(pagina, 1012)->text(),
              QStringLiteral("Os dados da plataforma SiGES-DIGITALIS vão ser importados para a época:"));
    // The page has a title of its own, which differs from the caption given to the constructor
    // ("do" in place of "da plataforma").
    EXPECT_EQ(pagina->title(), QStringLiteral("Assistente de importação de dados do SiGES-DIGITALIS"));
    EXPECT_FALSE(Activo(wizard, QWizard::NextButton));
    EXPECT_FALSE(Activo(wizard, QWizard::BackButton));
    EXPECT_EQ(wizard.GetNumEpoca(), 0);
    SaveScreen(&wizard, QStringLiteral("import_digitalis_epoca"));

    // Row 2 is T2, whose term number also happens to be 2. The NONIO test below picks row 0 and
    // expects 4, which tells the two apart.
    epocas->setCurrentIndex(2);
    EXPECT_TRUE(Activo(wizard, QWizard::NextButton));
    EXPECT_EQ(wizard.GetNumEpoca(), 2);
    EXPECT_EQ(pagina->GetSigla(), QStringLiteral("T2"));

    // The NONIO wizard's introduction names its platform.
    CImportNonioWizard nonio(tab.get(),
                             QStringLiteral("Assistente de importação de dados da plataforma NONIO"));
    EXPECT_EQ(Controlo<QLabel>(nonio.GetPaginaEpoca(), 1012)->text(),
              QStringLiteral("Os dados da plataforma NONIO vão ser importados para a época:"));
    nonio.resize(560, 400);
    nonio.show();
    SaveScreen(&nonio, QStringLiteral("import_nonio_epoca"));
}

TEST_F(ImportWizardTest, TheDigitalisFilesMayBeLeftEmptyAndProcurarFillsTheEditInFocus) {
    CImportDigitalisWizard wizard(tab.get(), QStringLiteral("Assistente"));
    wizard.resize(560, 520);
    Mostra(wizard);
    wizard.GetPaginaEpoca()->GetEpocas()->setCurrentIndex(1);
    wizard.next();
    CImportDigitalisPage2* pagina = wizard.GetPaginaFicheiros();
    ASSERT_EQ(wizard.currentPage(), pagina);
    EXPECT_TRUE(Activo(wizard, QWizard::FinishButton)) << "every file may be left empty";
    EXPECT_TRUE(Activo(wizard, QWizard::BackButton));

    // A path that names no file leaves its slot empty; an existing file is kept.
    QLineEdit* salas = Controlo<QLineEdit>(pagina, 1003);
    // The slot numbers do not follow the control numbers: 1001 is slot 0, 1003 is slot 1, 1004 is
    // slot 3 and 1007 is slot 6.
    QTest::keyClicks(salas, pasta.filePath(QStringLiteral("nao_existe.xml")));
    EXPECT_EQ(wizard.GetFileName(1), QString());
    const QString docentes = Ficheiro("docentes.xml");
    Controlo<QLineEdit>(pagina, 1004)->setText(docentes);
    EXPECT_EQ(wizard.GetFileName(3), docentes);
    EXPECT_EQ(wizard.GetFileName(7), QString()) << "no slot 7";

    // "&Procurar..." fills the edit that had the focus last and moves on to the next one.
    const QString horario = Ficheiro("horario.xml");
    // Takes the place of the file dialog, which would otherwise wait for a user. The lambda holds
    // a reference to horario, which lives until the test ends.
    CImportFicheirosPage::SetEscolheFicheiro([&](QWidget*) { return horario; });
    QLineEdit* instituicao = Controlo<QLineEdit>(pagina, 1001);
    Foca(instituicao);
    QTest::mouseClick(Controlo<QAbstractButton>(pagina, 1041), Qt::LeftButton);
    EXPECT_EQ(instituicao->text(), horario);
    EXPECT_EQ(wizard.GetFileName(0), horario);
    EXPECT_TRUE(salas->hasFocus()) << "Salas follows Horário da Instituição";
    // From the last edit the focus stays.
    QLineEdit* plano = Controlo<QLineEdit>(pagina, 1007);
    Foca(plano);
    QTest::mouseClick(Controlo<QAbstractButton>(pagina, 1041), Qt::LeftButton);
    EXPECT_EQ(wizard.GetFileName(6), horario);
    EXPECT_TRUE(plano->hasFocus());
    // Cancelling the dialog changes nothing.
    CImportFicheirosPage::SetEscolheFicheiro([](QWidget*) { return QString(); });
    Foca(salas);
    QTest::mouseClick(Controlo<QAbstractButton>(pagina, 1041), Qt::LeftButton);
    EXPECT_EQ(wizard.GetFileName(1), QString());
    SaveScreen(&wizard, QStringLiteral("import_digitalis_ficheiros"));
}

TEST_F(ImportWizardTest, TheNonioFinishWaitsForThreeExistingFiles) {
    CImportNonioWizard wizard(tab.get(), QStringLiteral("Assistente"));
    wizard.resize(560, 420);
    Mostra(wizard);
    wizard.GetPaginaEpoca()->GetEpocas()->setCurrentIndex(0);
    wizard.next();
    CImportNonioPage* pagina = wizard.GetPaginaFicheiros();
    ASSERT_EQ(wizard.currentPage(), pagina);
    // Visibility is checked on its own, so the false result on the next line can come only from
    // the button being disabled.
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isVisible());
    EXPECT_FALSE(Activo(wizard, QWizard::FinishButton));
    Controlo<QLineEdit>(pagina, 1003)->setText(Ficheiro("atributos.xml"));
    Controlo<QLineEdit>(pagina, 1001)->setText(Ficheiro("entidades.xml"));
    EXPECT_FALSE(Activo(wizard, QWizard::FinishButton));
    QLineEdit* aulas = Controlo<QLineEdit>(pagina, 1002);
    aulas->setText(pasta.filePath(QStringLiteral("aulas.xml")));
    EXPECT_FALSE(Activo(wizard, QWizard::FinishButton)) << "aulas.xml does not exist yet";
    Ficheiro("aulas.xml");
    // QLineEdit emits no change signal when it is given the text it already has, and creating the
    // file did not touch the edit. The extra space forces a real change, and the second call then
    // restores the exact path, so the page looks at the disk again.
    aulas->setText(pasta.filePath(QStringLiteral("aulas.xml")) + QStringLiteral(" "));
    aulas->setText(pasta.filePath(QStringLiteral("aulas.xml")));
    EXPECT_TRUE(Activo(wizard, QWizard::FinishButton));
    // The order is fixed by the page, not by control number or by the order of filling in: edit
    // 1003, then 1001, then 1002.
    EXPECT_EQ(wizard.GetFileNames(), (QStringList{pasta.filePath(QStringLiteral("atributos.xml")),
                                                  pasta.filePath(QStringLiteral("entidades.xml")),
                                                  pasta.filePath(QStringLiteral("aulas.xml"))}));
    SaveScreen(&wizard, QStringLiteral("import_nonio_ficheiros"));
    // Finish ends the wizard as accepted, with the term chosen on the first page.
    QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // Row 0 is T0, the oldest term, stored in SetUp as number 4.
    EXPECT_EQ(wizard.GetNumEpoca(), 4);
}
