#pragma once

#include <QString>

#include <vector>

class CDocumentoHorario;
class DiscAtrib;
class GrupoDisc;
class TabHora;
class TemHorario;

// One timetable edit that the user can take back: the place of the edit (a day and a span of
// hour numbers; hours the term does not teach lie inside the span and are skipped by every undo),
// what the edit touched and the modified state of the documents concerned. Its Undo replays the
// inverse change through the store's lesson operations, puts the documents' flags back, moves the
// selection to the edit and redraws every timetable window. An undo changes memory only, as the
// edit did: what the edit left to write (its cells, its subject groups) its class's save writes.
// Records are headless: they reach the windows only through the store's frame.
//
// A record points at model objects it does not own; the frame drops every record before the
// solution they point into is rebuilt or replaced.
class CCmdHorario {
public:
    CCmdHorario(TabHora* tab, int dia, int hora, int numHoras);
    CCmdHorario(const CCmdHorario&) = delete;
    CCmdHorario& operator=(const CCmdHorario&) = delete;
    virtual ~CCmdHorario();

    virtual void Undo() = 0;

    // Whether the record names the timetable: its undo would read or write it (a class, an
    // assignment, a room, a teacher, any timetable whose marks it puts back). The main window's
    // undo list holds what its records name.
    bool Nomeia(const TemHorario* horario) const;
    // The timetables the record names; here the assignment whose subject group it puts back.
    virtual void Nomeados(std::vector<const TemHorario*>& horarios) const;

    TabHora* GetTabHora() const { return m_pTabHora; }
    int GetDia() const { return m_nDia; }
    int GetHora() const { return m_nHora; }
    int GetNumHoras() const { return m_nNumHoras; }
    CDocumentoHorario* GetDocumento() const { return m_pDoc; }
    bool IsModificado() const { return m_bModificado; }
    // Whether the term shows hour h.
    bool IsHoraMostrada(int hora) const;
    // The subject group the edit took an assignment out of; empty when none.
    const QString& GetNomeGrupo() const { return m_sNomeGrupo; }

protected:
    // Keeps the document and whether it was modified now.
    void GuardaDocumento(CDocumentoHorario* doc);
    // The common end of an undo: the modified flag cleared when the document was clean, the
    // selection on the first cell of the edit, every timetable window redrawn.
    void Termina();
    // Takes the assignment out of its subject group (TabHora::SaiDoGrupo), kept for the undo.
    void SaiDoGrupo(GrupoDisc* grupo, DiscAtrib* disc);
    // Notes the group that the edit takes the assignment out of.
    void GuardaGrupo(const GrupoDisc* grupo, DiscAtrib* disc);
    // The undo's part: the assignment back into the group it left (TabHora::VoltaAoGrupo).
    void RepoeGrupo();

    TabHora* m_pTabHora = nullptr;
    int m_nDia = 0;
    int m_nHora = 0;
    int m_nNumHoras = 0;
    CDocumentoHorario* m_pDoc = nullptr;
    bool m_bModificado = false;

private:
    DiscAtrib* m_pDiscGrupo = nullptr;
    QString m_sNomeGrupo;
    bool m_bMesmaSala = false;
};
