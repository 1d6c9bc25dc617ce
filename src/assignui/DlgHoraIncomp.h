#pragma once

#include <QDialog>

class CListCtrlEx;
class DiscAtrib;
class QPushButton;
class TEpoca;
class TemHorario;

// "Horários Incompativeis": whether a teacher whose timetable clashes with an assignment's placed
// lessons is given the assignment all the same. It ends with 6 for "&Sim" and 7 for "&Não"
// (closed otherwise: rejected); "&Detalhes >>" shows the clashing hours of each day's first run.
class CDlgHoraIncomp : public QDialog {
    Q_OBJECT
public:
    // The term names the days and hours (none: empty names).
    CDlgHoraIncomp(const TEpoca* epoca, TemHorario* professor, DiscAtrib* disc, QWidget* parent = nullptr);

    // Runs the question modally: what the store's and the assignment document's hook asks.
    static int Pergunta(const TEpoca* epoca, TemHorario* professor, DiscAtrib* disc, QWidget* parent);

    // "&Detalhes >>": the list appears and the button goes.
    void MostraDetalhes();

    CListCtrlEx* GetLista() const { return m_pLista; }

private:
    CListCtrlEx* m_pLista = nullptr;
    QPushButton* m_pDetalhes = nullptr;
};
