#pragma once

#include "forms/OrvoFormView.h"
#include "reports/ReportTable.h"

class CAtribDoc;
class CHorizontalListBox;
class COrvoDoc;
class QComboBox;
class QLabel;
class QListWidgetItem;
class TurmaHorario;

// The base of the forms that live on the assignment document (subjects and teachers of a class,
// class directors, spacing rules, subject groups): the document they read and write, the statics
// of the term and the class, and the list windows they open with F8.
class COrvoAtribFormView : public COrvoFormView {
    Q_OBJECT
public:
    COrvoAtribFormView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent = nullptr);

    CAtribDoc* GetAtribDoc() const { return m_pDoc; }

    // The forms of one class change their class with "&Turma..." (32787); they have no search.
    enum { ID_TURMA = 32787 };
    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;

    // Opens the form in a new assignment window (with the class timetable it works on, if any)
    // in assignment mode, as a view of the shared document (when given), with the table forms'
    // keys.
    static void AbreAtrib(CFramePrincipal* mainFrame, COrvoAtribFormView* form, COrvoDoc* documento,
                          const QString& titulo, int openFlag, TurmaHorario* turma = nullptr);

    // The class timetable that the subjects form opens on: the document's, else a new one of
    // the current term (with the class's course) that the document takes; null when the store
    // knows no such class.
    static TurmaHorario* TurmaDoDocumento(CAtribDoc* doc, const QString& sigla);

protected:
    // A form of one class: "&Turma..." runs OnTurma, F9 does nothing.
    void SetFormTurma() { m_bFormTurma = true; }
    virtual void OnTurma() {}
    // Opens a list window of the assignment document (Ctrl+E exports it) over the computed
    // table; the main frame counts it.
    void AbreListaAtrib(const QString& titulo, ReportTable tabela);
    // The sigla of the current term, "" without one.
    QString SiglaEpoca() const;
    // A static text beside a label, in the form's grid.
    QLabel* AdicionaEstatico(const QString& label);
    // Entries of the sorted lists, placed in Portuguese order (a number as the item's data).
    static QListWidgetItem* AdicionaOrdenado(CHorizontalListBox* lista, const QString& texto, int numero);
    static void AdicionaOrdenado(QComboBox* combo, const QString& texto);

private:
    CAtribDoc* m_pDoc;
    bool m_bFormTurma = false;
};
