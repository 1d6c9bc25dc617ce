/*
 * Runs each picker dialog modally and reduces its result to one class, teacher, room or subject.
 * The dialogs write through the pointers they are given, and a choice counts only when exec
 * returns 1 and the output is not empty.
 */
#include "app/SeletorHorarioDialogos.h"

#include "pickers/DlgDiscMultiTree.h"
#include "pickers/DlgDocenteMultTree.h"
#include "pickers/DlgSala.h"
#include "pickers/DlgTurmaMultTree.h"
#include "session/Link.h"

bool CSeletorHorarioDialogos::EscolheTurma(TabHora* tab, QString& sigla) {
    QStringList nomes;
    CDlgTurmaMultTree dlg(m_pParent, tab, &nomes, 1, true);
    if (dlg.exec() != 1 || nomes.isEmpty())
        return false;
    sigla = nomes.front();
    return true;
}

bool CSeletorHorarioDialogos::EscolheDocente(TabHora* tab, const QList<int>& excluidos, int& numero) {
    // The same vector carries the excluded teachers in and the chosen number out, so its content
    // is a choice only after exec has returned 1.
    std::vector<unsigned> numeros;
    for (int n : excluidos)
        numeros.push_back(static_cast<unsigned>(n));
    QStringList nomes;
    CDlgDocenteMultTree dlg(m_pParent, tab, &numeros, &nomes, true);
    if (dlg.exec() != 1 || numeros.empty() || nomes.isEmpty())
        return false;
    numero = static_cast<int>(numeros.front());
    return true;
}

bool CSeletorHorarioDialogos::EscolheSala(TabHora* tab, CLink* link, QString& sigla) {
    QStringList siglas;
    // Without a link the callback stays empty. With one it holds the raw pointer, so the link must
    // outlive the dialog.
    UtilizadoresSessao utilizadores;
    if (link)
        utilizadores = [link](QList<unsigned>* ids, const QString& nome, int epoca) {
            return link->GetRoomUsersList(ids, nome, epoca);
        };
    TDlgSala dlg(m_pParent, tab, &siglas, utilizadores, true);
    if (dlg.exec() != 1 || siglas.isEmpty())
        return false;
    sigla = siglas.front();
    return true;
}

bool CSeletorHorarioDialogos::EscolheDisciplina(TabHora* tab, CLink* link, QString& descricao,
                                                QString& turma) {
    UtilizadoresSessao utilizadores;
    if (link)
        utilizadores = [link](QList<unsigned>* ids, const QString& nome, int epoca) {
            return link->GetClassUsersList(ids, nome, epoca);
        };
    // This dialog gets the caller's own strings, so a false result does not promise that they are
    // unchanged.
    CDlgDiscMultiTree dlg(m_pParent, tab, &descricao, &turma, utilizadores);
    return dlg.exec() == 1 && !descricao.isEmpty();
}
