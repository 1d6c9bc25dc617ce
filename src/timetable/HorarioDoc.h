#pragma once

#include "framework/OrvoDoc.h"
#include "store/DocumentoHorario.h"
#include "store/JanelasDetentoras.h"

#include <QStringList>

#include <memory>

class CLink;
class COvWndHor;
class CSolucaoHorario;
class GrelhaSemanal;
class TabHora;
class TemHorario;

// The document of one timetable window: the week grid of a class, a teacher, a room or one
// subject of a class. It binds the windows to the data store and to the entity's timetable and
// keeps the session object; the four kinds do their session work (reloads, edit marks and class
// locks) in InitDoc and when they close.
class CHorarioDoc : public COrvoDoc, public CDocumentoHorario {
    Q_OBJECT
public:
    explicit CHorarioDoc(CDocTemplate* tmpl = nullptr);
    ~CHorarioDoc() override;

    // Stores the store, the days and hours (counting those the term shows), the timetable, the
    // title and the session.
    void Init(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo, CLink* link);
    // The kind's opening: Init and then its session work.
    virtual void InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                         CLink* link);

    TabHora* GetTabHora() const { return m_pTabHora; }
    TemHorario* GetHorario() const { return m_pHorario; }
    int GetNumDias() const { return m_nDias; }
    int GetNumHoras() const { return m_nHoras; }
    int GetNumHorasMostradas() const { return m_nHorasMostradas; }
    CLink* GetLink() const { return m_pLink; }

    // The document's first view as a week grid; null when it has none.
    COvWndHor* GetPrimeiraView() const;
    // Every week grid of the document but the sender refreshes its cells.
    void RefreshHorarioViews(COvWndHor* sender = nullptr);

    // CDocumentoHorario.
    bool IsModified() const override { return COrvoDoc::IsModified(); }
    void SetModifiedFlag(bool modificado = true) override;
    void RepoeModificado(bool modificado) override;
    // A change that no undo record takes back (a teacher's note, the legend shown): the document
    // stays modified through every undo until its mark is cleared (a save, the window put back).
    void MarcaAlteracaoSemAnular();
    // After the legend box was dragged or hidden. A legend away from the place the copy found is an
    // unsaved change of the window, which no undo takes back; one back in that place takes back the
    // mark when nothing else needed it.
    void AvaliaLegenda();
    bool IsGrupoAlterado() const override { return false; }
    void SetGrupoAlterado(bool) override {}
    void SelecionaHoraViews(int dia, int hora) override;

    // The backup that "No" on closing returns to: taken when the document's first window opens
    // and after each save, shared by every window of the document (the teacher's support grid
    // has one of its own).
    GrelhaSemanal* GetCopia() const { return m_pCopia.get(); }
    GrelhaSemanal* GetCopiaApoio() const { return m_pCopiaApoio.get(); }
    void GuardaCopia(const GrelhaSemanal* grelha);
    void GuardaCopiaApoio(const GrelhaSemanal* apoio);
    // What "No" also puts back, taken with the grid's backup: the legend's place and a teacher's
    // notes.
    void GuardaLegenda();
    void RepoeLegenda() const;
    // Whether the legend stands where the copy found it, as the user sees it (a box shown where it
    // was dragged), and a teacher's notes are as they were.
    bool IsLegendaComoCopia() const;

    // The first week grid asks (its CanClose); true without one.
    bool SaveModified() override;
    // Starts the export of the timetable (Ctrl+E).
    void OnExportar();

    // The close's session work, once: the last window calls it as it closes, the destructor
    // when nobody did.
    void FechaDocumento();

    // Whether the window holds the timetable: its own, a class's assignments (its pane lists
    // them), and every timetable a lesson of its grid or of its copies names. While the document
    // is open nothing frees one of them (the store's registry of open windows asks).
    bool Detem(const TemHorario* horario) const;

    // Whether the session work may run: a session with names and an id above 0 and a timetable.
    bool PodeMarcar() const;
    // A close's condition: a session with an id above 0.
    bool PodeLibertar() const;

protected:
    // The kind's session work on closing.
    virtual void OnCloseDocument() {}
    CSolucaoHorario* GetSolucao() const;
    int GetNumEpoca() const;
    // Releases the class locks that no open window needs any more.
    void LibertaTurmas();

    TabHora* m_pTabHora = nullptr;
    TemHorario* m_pHorario = nullptr;
    int m_nDias = 0;
    int m_nHoras = 0;
    int m_nHorasMostradas = 0;
    CLink* m_pLink = nullptr;
    bool m_bFechado = false;

private:
    bool m_bAlteradoSemAnular = false;
    // The document is modified only because its legend stands away from its stored place.
    bool m_bSoLegenda = false;
    std::unique_ptr<GrelhaSemanal> m_pCopia;
    std::unique_ptr<GrelhaSemanal> m_pCopiaApoio;
    int m_nLegendaX = 1;
    int m_nLegendaY = 1;
    QString m_sObservacoes;
    std::unique_ptr<CJanelasDetentoras::Registo> m_pAberto;
};
