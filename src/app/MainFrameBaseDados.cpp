// Copying chosen terms into a new database file: the term picker, the new file's name and the
// copy under the wait cursor. Reading terms from another database: the file, the guards and the
// version check, the term picker on the other file, the read under the wait cursor and the list
// of the records it changed.
#include "app/MainFrameBaseDados.h"

#include "app/MainFrame.h"
#include "db/ADODatabase.h"
#include "framework/DialogoFicheiro.h"
#include "framework/WaitCursor.h"
#include "platform/FileChooser.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpoca.h"

#include <QDialog>

namespace MainFrameBaseDados {

namespace {

QString EscolheComDialogo(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    return CDialogoFicheiro::EscolheAbrir(frame, QStringLiteral("Abrir"), tab ? tab->GetPastaBD() : QString(),
                                          QStringLiteral("Todos os ficheiros (*.*)"), QFileDialog::ReadOnly);
}

EscolheFicheiro& Escolhe() {
    static EscolheFicheiro escolhe = EscolheComDialogo;
    return escolhe;
}

void CopiaBaseDados(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!tab)
        return;
    std::vector<int> epocas;
    CDlgEpoca dlg(tab->GetDatabase(), &epocas, true, frame);
    if (dlg.exec() != QDialog::Accepted || epocas.empty())
        return;
    QString caminho;
    int filtro = 1;
    if (!CFileChooser::Current()->EscolheFicheiroGravar(
            QString(), {QStringLiteral("Todos os ficheiros (*.*)")}, {QStringLiteral("*.*")}, QString(),
            QString(), caminho, filtro) ||
        caminho.isEmpty())
        return;
    CWaitCursor espera;
    tab->CopiaBaseDados(caminho, epocas);
}

void LeBaseDados(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!tab)
        return;
    const QString caminho = Escolhe()(frame);
    if (caminho.isEmpty())
        return;
    std::vector<int> epocas;
    {
        // The open file and a file of another version are refused before the picker.
        std::unique_ptr<CADODatabase> outra = tab->AbreBaseDadosExterna(caminho);
        if (!outra)
            return;
        CDlgEpoca dlg(outra.get(), &epocas, true, frame);
        if (dlg.exec() != QDialog::Accepted || epocas.empty())
            return;
    }
    // A read that fails reads the records and the term's model again: no window may keep
    // pointing at them (each window asks before it closes; Cancel ends the command).
    if (!frame->FechaJanelas())
        return;
    std::vector<BugData> erros;
    {
        CWaitCursor espera;
        tab->LeBaseDados(caminho, epocas, erros);
    }
    frame->updateActions();
    if (erros.empty())
        return;
    frame->AbreListaBugs(erros, {TituloRegistosAlterados(), QStringLiteral("Registos alterados"),
                                 QStringLiteral("Registo"), QStringLiteral("Conteúdo anterior")});
}

} // namespace

QString TituloRegistosAlterados() {
    return QStringLiteral("Registos alterados pela leitura de base dados externa");
}

void LigaComandos(CMainFrame* frame) {
    frame->GetRegistry()->SetHandler(ID_COPIAR_BASE_DADOS, [frame] { CopiaBaseDados(frame); });
    frame->GetRegistry()->SetHandler(ID_LER_BASE_DADOS, [frame] { LeBaseDados(frame); });
}

void SetEscolheFicheiro(EscolheFicheiro escolhe) {
    Escolhe() = escolhe ? std::move(escolhe) : EscolheFicheiro(EscolheComDialogo);
}

} // namespace MainFrameBaseDados
