#include "app/Orvo32App.h"

#include "app/AboutDlg.h"
#include "app/DlgNewVersionInfo.h"
#include "app/MainFrame.h"
#include "app/UpdateCheck.h"
#include "db/ADODatabase.h"
#include "framework/DocTemplate.h"
#include "framework/FocoTeclas.h"
#include "framework/OrvoTranslator.h"
#include "framework/UiFileChooser.h"
#include "framework/UiMessageHandler.h"
#include "platform/AposEspera.h"
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"
#include "session/Link.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

COrvo32App::COrvo32App() = default;

COrvo32App::~COrvo32App() {
    // The window goes before the templates its documents belong to.
    m_pMainFrame.reset();
    m_pUpdateCheck.reset();
    CADODatabase::SetDuranteEspera(nullptr);
}

QString COrvo32App::PastaDados() {
    return COrvoSettings::DataFolder();
}

QString COrvo32App::PastaAplicacao() {
    return COrvoSettings::AppFolder();
}

bool COrvo32App::PastaUtilizavel(const QString& pasta) {
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return false;
    const QFileInfo info(pasta);
    return info.isDir() && info.isWritable();
}

CDocTemplate* COrvo32App::GetTemplate(int posicao) const {
    if (posicao < 1 || posicao > static_cast<int>(m_Templates.size()))
        return nullptr;
    return m_Templates[static_cast<size_t>(posicao - 1)].get();
}

void COrvo32App::RegistaTemplates() {
    // The position is how the main window finds each one.
    const struct {
        int menu;
        const char* nome;
    } templates[] = {
        {131, "CHorarioTurma"},      {131, "CHorarioProfessor"}, {131, "CHorarioSala"},
        {131, "CHorarioDisciplina"}, {128, "COptimizaDoc"},      {131, "CMapaHorDoc"},
        {131, "CMapaHorTur"},        {131, "CMapaHorSala"},      {131, "CMapAtrPrf"},
        {131, "CDiscTurDoc"},        {131, "CReuniaoDoc"},
    };
    m_Templates.clear();
    int posicao = 1;
    for (const auto& t : templates)
        m_Templates.push_back(std::make_unique<CDocTemplate>(posicao++, t.menu, QString::fromLatin1(t.nome)));
}

bool COrvo32App::InitInstance(const QString& linhaComando) {
    m_sPastaDados = PastaDados();
    m_sPastaAplicacao = PastaAplicacao();
    if (!PastaUtilizavel(m_sPastaDados)) {
        ShowMessageBox(QStringLiteral("Aplicação não foi correctamente instalada!"), QString(), MB_ICONSTOP);
        return false;
    }

    // The multi-user setting comes from a session that lives for the start-up only: networked,
    // a login and a logout.
    std::unique_ptr<CLink> sessaoInicial;
    try {
        sessaoInicial =
            std::make_unique<CLink>(m_sPastaAplicacao, COrvoSettings::MajorVersion, m_sPastaDados);
        m_bMultiUtilizador = sessaoInicial->IsNET();
    } catch (const CNetLinkException& e) {
        ShowMessageBox(e.GetError(), QString(), MB_ICONSTOP);
        return false;
    }

    CTrcLogger::SetNamePostfix("ORVO");
    CTrcLogger::SetLogDir(QDir::currentPath().toStdString());
    const QSettings sistema(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Zelt"),
                            QStringLiteral("ORVO/%1").arg(COrvoSettings::MajorVersion));
    CTrcLogger::Log(1, "Software KEY: %s\n", sistema.fileName().toUtf8().constData());
    CTrcLogger::Log(1, "OrvoDir KEY value: %s\n", m_sPastaDados.toUtf8().constData());
    CTrcLogger::Log(1, "AppDir KEY value: %s\n", m_sPastaAplicacao.toUtf8().constData());
    CTrcLogger::Log(1, "Trace Level: %d", CTrcLogger::GetTraceLevel());

    auto splash = std::make_unique<CAboutDlg>(m_bMultiUtilizador, true);
    splash->show();

    // The update check runs beside the rest of the start-up.
    m_pUpdateCheck = std::make_unique<CUpdateCheck>();
    connect(m_pUpdateCheck.get(), &CUpdateCheck::finished, this, &COrvo32App::OnVersaoVerificada);
    m_pUpdateCheck->GetWebVersion(QString());

    sessaoInicial.reset();

    m_Opcoes.Load();
    RegistaTemplates();

    // While a statement waits for another program's lock the windows repaint (a question box just
    // answered goes away, the wait cursor shows); the user's input, the timers, the windows' closes
    // and the program's queued work wait for the statement (CAposEspera); a key goes back to the
    // widget it was typed into, never to another tab.
    CADODatabase::SetDuranteEspera(&CAposEspera::Pausa);
    CFocoTeclas::Instala();
    m_pMainFrame = std::make_unique<CMainFrame>(this);
    if (m_pMainFrame->OnCreate(linhaComando) == -1) {
        m_pMainFrame.reset();
        return false;
    }
    m_pMainFrame->showMaximized();
    m_bFrameCreated = true;
    return true;
}

int COrvo32App::Executa(const QString& linhaComando) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    COrvoTranslator::Instala(QCoreApplication::instance());
    const auto anterior = CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
    const auto escolhaAnterior = CFileChooser::Install(std::make_shared<CUiFileChooser>());
    int codigo = 1;
    {
        COrvo32App orvo;
        if (orvo.InitInstance(linhaComando)) {
            codigo = QApplication::exec();
            orvo.ExitInstance();
        }
    }
    CFileChooser::Install(escolhaAnterior);
    CMessageHandler::Install(anterior);
    return codigo;
}

int COrvo32App::ExitInstance() {
    if (m_bFrameCreated)
        m_Opcoes.Save();
    return 0;
}

void COrvo32App::OnAppAbout() {
    CAboutDlg dlg(m_bMultiUtilizador, false, m_pMainFrame.get());
    dlg.exec();
}

void COrvo32App::OnVersaoVerificada(bool nova) {
    if (!nova || !m_bMostraAviso)
        return;
    // The reply may come while a statement waits for another program's lock: the notice waits.
    if (CAposEspera::EmEspera()) {
        CAposEspera::Executa(this, [this] { OnVersaoVerificada(true); });
        return;
    }
    const VersionInfo& versao = m_pUpdateCheck->GetVersion();
    CDlgNewVersionInfo aviso(versao.Format(), versao.endereco, m_pMainFrame.get());
    if (aviso.exec() != QDialog::Accepted)
        return;
    bool mostrar = true;
    if (aviso.GetEscolha(mostrar))
        CUpdateCheck::GuardaEscolha(mostrar, aviso.GetVersao());
}
