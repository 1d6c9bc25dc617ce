#pragma once

#include "framework/MdiTabOptions.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CAboutDlg;
class CDocTemplate;
class CMainFrame;
class CUpdateCheck;

// The desktop application: finds its folders, learns the multi-user setting (a login and a
// logout at start-up in networked work), shows the About box as a splash, starts the update
// check, reads the tab options, registers the eleven window templates and creates the main
// window on the command line's database. At the end it writes the tab options back.
class COrvo32App : public QObject {
    Q_OBJECT
public:
    COrvo32App();
    ~COrvo32App() override;

    // The data folder (OrvoDir, else the per-user data folder) and the application folder
    // (AppDir, else the data folder), without trailing separators.
    static QString PastaDados();
    static QString PastaAplicacao();
    // Whether the data folder exists or could be made and can be written.
    static bool PastaUtilizavel(const QString& pasta);

    // The whole run of the window on a running QApplication: Portuguese texts, message boxes on
    // the screen, InitInstance, the event loop, ExitInstance. The process's exit code.
    static int Executa(const QString& linhaComando);

    // Starts the application; false (with the reason shown) when it cannot run, and then no
    // main window exists.
    bool InitInstance(const QString& linhaComando);
    // Writes the tab options when the main window was created.
    int ExitInstance();
    // Command 57664: the About box with "Sair", modal.
    void OnAppAbout();

    const QString& GetPastaDados() const { return m_sPastaDados; }
    const QString& GetPastaAplicacao() const { return m_sPastaAplicacao; }
    bool IsMultiUtilizador() const { return m_bMultiUtilizador; }
    bool IsFrameCreated() const { return m_bFrameCreated; }
    MdiTabOptions* GetMdiTabOptions() { return &m_Opcoes; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CUpdateCheck* GetUpdateCheck() const { return m_pUpdateCheck.get(); }
    // Position 1 to 11; null outside.
    CDocTemplate* GetTemplate(int posicao) const;

    // Whether the update notice is shown when a newer version is found (tests turn it off to
    // look at it themselves).
    void SetMostraAviso(bool mostra) { m_bMostraAviso = mostra; }

private:
    void RegistaTemplates();
    void OnVersaoVerificada(bool nova);

    QString m_sPastaAplicacao;
    QString m_sPastaDados;
    bool m_bMultiUtilizador = false;
    bool m_bFrameCreated = false;
    bool m_bMostraAviso = true;
    MdiTabOptions m_Opcoes;
    std::vector<std::unique_ptr<CDocTemplate>> m_Templates;
    std::unique_ptr<CUpdateCheck> m_pUpdateCheck;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
