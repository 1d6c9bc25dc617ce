/*
 * Gives the assignment forms their shared services: opening the form and its list windows, sorted
 * insertion, and finding a class timetable in the document. Forms that called SetFormTurma also
 * get their own handling of the class and search commands, tried before the base form's.
 */
#include "forms/OrvoAtribFormView.h"

#include "assign/AtribDoc.h"
#include "controls/ColadorPt.h"
#include "controls/HorizontalListBox.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoAtribFrame.h"
#include "framework/OrvoTabListFrm.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "reportsui/OrvoListaView.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidgetItem>

COrvoAtribFormView::COrvoAtribFormView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent)
    : COrvoFormView(mainFrame, parent), m_pDoc(doc) {}

void COrvoAtribFormView::AbreListaAtrib(const QString& titulo, ReportTable tabela) {
    CFramePrincipal* main = GetMainFrame();
    if (!main)
        return;
    auto* view = new COrvoListaView(std::move(tabela), main);
    main->OpenChildWindow(new COrvoTabListFrm(main, m_pDoc), view, main->GetOperationMode(), titulo);
}

void COrvoAtribFormView::AbreAtrib(CFramePrincipal* mainFrame, COrvoAtribFormView* form, COrvoDoc* documento,
                                   const QString& titulo, int openFlag, TurmaHorario* turma) {
    auto* frame = new COrvoAtribFrame(mainFrame, turma);
    frame->LoadAccelerators(130);
    mainFrame->InsereEditar(132);
    // The document is set before Abre, because Abre runs OnInitialUpdate, where a form may already
    // read it.
    if (documento)
        form->SetDocument(documento);
    Abre(mainFrame, frame, form, CFramePrincipal::ModoAtribuicao, titulo, openFlag);
}

QString COrvoAtribFormView::SiglaEpoca() const {
    const TabHora* tab = GetTabHora();
    const TEpoca* epoca = tab ? tab->GetCurrentEpoca() : nullptr;
    return epoca ? epoca->GetSigla() : QString();
}

QLabel* COrvoAtribFormView::AdicionaEstatico(const QString& label) {
    auto* estatico = new QLabel(this);
    estatico->setMinimumWidth(80);
    AdicionaLinha(label, estatico);
    return estatico;
}

// Stops at the first entry the new text sorts before, so equal texts keep their order of arrival:
// B added to A, B, C lands at index 2, after the first B.
QListWidgetItem* COrvoAtribFormView::AdicionaOrdenado(CHorizontalListBox* lista, const QString& texto,
                                                      int numero) {
    int linha = 0;
    while (linha < lista->count() && !CColadorPt::Antes(texto, lista->item(linha)->text()))
        ++linha;
    // AddString makes the item, which is taken from the end and put back at its sorted place. The
    // index found above still holds, as the list is then back to its earlier length.
    lista->AddString(texto);
    QListWidgetItem* item = lista->takeItem(lista->count() - 1);
    item->setData(Qt::UserRole, numero);
    lista->insertItem(linha, item);
    return item;
}

void COrvoAtribFormView::AdicionaOrdenado(QComboBox* combo, const QString& texto) {
    int linha = 0;
    while (linha < combo->count() && !CColadorPt::Antes(texto, combo->itemText(linha)))
        ++linha;
    combo->insertItem(linha, texto);
}

TurmaHorario* COrvoAtribFormView::TurmaDoDocumento(CAtribDoc* doc, const QString& sigla) {
    if (!doc)
        return nullptr;
    // A timetable already in the document wins, so repeated calls for a class work on the same
    // object.
    if (TurmaHorario* turma = doc->FindTurmaHorario(sigla))
        return turma;
    TabHora* tab = doc->GetTabHora();
    bool guardada = false;
    TurmaHorario* turma = tab ? doc->HorarioParaTurma(tab->GetTurma(sigla), guardada) : nullptr;
    doc->AddTurmaHorario(turma);
    return turma;
}

namespace {
const int ID_PROCURAR_FORM = 32837;
}

bool COrvoAtribFormView::OnCommand(int id) {
    // This path does not reach the base OnCommand, so it refreshes the actions itself.
    if (m_bFormTurma && id == ID_TURMA) {
        OnTurma();
        Actualiza();
        return true;
    }
    // Reported as handled, otherwise the base would run its own search.
    if (m_bFormTurma && id == ID_PROCURAR_FORM)
        return true;
    return COrvoFormView::OnCommand(id);
}

std::optional<bool> COrvoAtribFormView::IsCommandEnabled(int id) const {
    if (m_bFormTurma && id == ID_TURMA)
        return true;
    if (m_bFormTurma && id == ID_PROCURAR_FORM)
        return false;
    return COrvoFormView::IsCommandEnabled(id);
}
