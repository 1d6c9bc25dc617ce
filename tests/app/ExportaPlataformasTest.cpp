// "Exportar para &SIGE" and "Exportar para &GIAE" of "&Ferramentas": the folder picker, then
// the files.

#include "AppFixture.h"

#include "controls/BrowseForFolder.h"
#include "controls/SBDestination.h"

namespace {

// Adds to the common fixture a seeded timetable, an empty target folder and a scripted folder
// picker, so that the export commands run without a real dialog.
class ExportaPlataformasApp : public AppTest {
protected:
    // The base class goes first, as the statements need its database. Hour h is named from 7 + h
    // padded to two digits: h = 1 gives "08:00 - 08:50" and h = 6 gives "13:00 - 13:50".
    void SetUp() override {
        AppTest::SetUp();
        // Hours named as the SIGE periods.
        for (int h = 1; h <= 6; ++h)
            Exec("UPDATE Horas SET Nomehora=? WHERE NumEpoca=1 AND Hora=?",
                 {QStringLiteral("%1:00 - %1:50").arg(7 + h, 2, 10, QLatin1Char('0')), h});
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
    }
    void TearDown() override {
        // The hook is static and its lambda holds this, so it must be removed before the fixture
        // is destroyed, or it would reach into the next test.
        CBrowseForFolder::SetEscolha(nullptr);
        AppTest::TearDown();
    }
    // The picker answers with the folder (empty: Cancel) and notes its title and first folder.
    void Escolhe(const QString& pasta) {
        CBrowseForFolder::SetEscolha([this, pasta](CBrowseForFolder& picker, QString& escolhida) {
            titulo = picker.GetTitle();
            // The initial folder exists only on CSBDestination; with another kind of picker
            // inicial stays as it was.
            if (auto* destino = dynamic_cast<CSBDestination*>(&picker))
                inicial = destino->GetInitialFolder();
            escolhida = pasta;
            return !pasta.isEmpty();
        });
    }
    static QStringList Ficheiros(const QString& pasta) {
        // Hidden files are listed too, so a leftover would show, and sorting by name gives the
        // comparisons a fixed order.
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir destino;
    QString titulo;
    QString inicial;
};

} // namespace

TEST_F(ExportaPlataformasApp, TheCommandsAskForAFolderAndWriteTheFilesThere) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    QMenu* ferramentas = frame->Popup(QStringLiteral("&Ferramentas"));
    Abre(ferramentas);
    EXPECT_TRUE(Activo(frame, 33041));
    EXPECT_TRUE(Activo(frame, 33042));
    FotoMenu(ferramentas, QStringLiteral("menu_ferramentas_exportar"));

    // Cancel writes nothing.
    Escolhe(QString());
    frame->GetRegistry()->Action(33042)->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Escolha a pasta onde quer colocar os ficheiros de exportação"));
    // Compared as QDir and not as text, so that a different spelling of the same folder does not
    // matter.
    EXPECT_EQ(QDir(inicial), QDir(pastaDados)) << "starts in the open database's folder";
    EXPECT_TRUE(Ficheiros(destino.path()).isEmpty());

    Escolhe(destino.path());
    frame->GetRegistry()->Action(33042)->trigger();
    EXPECT_EQ(Ficheiros(destino.path()), QStringList{QStringLiteral("HORARIO.TXT")});
    frame->GetRegistry()->Action(33041)->trigger();
    // HORARIO.TXT from the previous command is still expected: the second export adds its six
    // files and removes nothing.
    EXPECT_EQ(Ficheiros(destino.path()),
              (QStringList{QStringLiteral("HORARIO.TXT"), QStringLiteral("MicroIO_Disciplinas.FMM"),
                           QStringLiteral("MicroIO_Horarios.FMM"), QStringLiteral("MicroIO_Profs.FMM"),
                           QStringLiteral("MicroIO_Salas.FMM"), QStringLiteral("MicroIO_Tempos.FMM"),
                           QStringLiteral("MicroIO_Turmas.FMM")}));
    QFile tempos(destino.filePath(QStringLiteral("MicroIO_Tempos.FMM")));
    ASSERT_TRUE(tempos.open(QIODevice::ReadOnly));
    // The first line comes from hour 1, whose name "08:00 - 08:50" appears split into start and
    // end and then whole, with a CRLF ending.
    EXPECT_TRUE(tempos.readAll().startsWith("1|08:00|08:50|08:00 - 08:50\r\n"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
}
