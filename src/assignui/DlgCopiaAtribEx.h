#pragma once

#include "assign/AtribDoc.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class CListCtrlEx;
class CTriStateTreeCtrl;
class QTreeWidgetItem;
class TurmaHorario;

// "Copiar Atribuições da Turma ...": what is copied besides the subject assignments of the
// document's current class (six options, all on at first) and the classes that receive them.
// OK asks the confirmation of the targets that already have a timetable in the document; "Não"
// there rejects the dialog. It copies nothing: after OK the caller reads the targets and options.
class CDlgCopiaAtribEx : public QDialog {
    Q_OBJECT
public:
    // The confirmation of the targets the document has timetables for: 6 replaces them. The
    // default runs "Confirmar Cópia de Atribuições".
    using Confirmacao = std::function<int(const std::vector<TurmaHorario*>&, QWidget*)>;

    CDlgCopiaAtribEx(CAtribDoc* doc, QWidget* parent = nullptr);

    void SetConfirmacao(Confirmacao confirmacao) { m_fnConfirmacao = std::move(confirmacao); }
    void accept() override;

    // The target siglas in the order the list shows them; empty until OK.
    const QStringList& GetAlvos() const { return m_Alvos; }
    const CAtribDoc::OpcoesCopia& GetOpcoes() const { return m_Opcoes; }

    // A click on the option's box, or a double-click on the option.
    void AlternaOpcao(int opcao);

    CTriStateTreeCtrl* GetListaOpcoes() const { return m_pOpcoes; }
    CListCtrlEx* GetListaTurmas() const { return m_pTurmas; }

private:
    void MarcaAlterada(QTreeWidgetItem* item, int estado);

    CAtribDoc* m_pDoc;
    CTriStateTreeCtrl* m_pOpcoes = nullptr;
    CListCtrlEx* m_pTurmas = nullptr;
    CAtribDoc::OpcoesCopia m_Opcoes{true, true, true, true, true, true};
    TurmaHorario* m_pOrigem = nullptr;
    QStringList m_Alvos;
    Confirmacao m_fnConfirmacao;
};
