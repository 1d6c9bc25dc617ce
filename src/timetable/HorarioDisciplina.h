#pragma once

#include "timetable/HorarioDoc.h"

class DiscAtrib;

// The document of one subject of a class (template 4). It marks the class only when it reloaded
// it and no other window had it open; then its close clears the mark.
class CHorarioDisciplina : public CHorarioDoc {
    Q_OBJECT
public:
    explicit CHorarioDisciplina(CDocTemplate* tmpl = nullptr);
    ~CHorarioDisciplina() override;

    void InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                 CLink* link) override;
    DiscAtrib* GetDiscAtrib() const;

protected:
    void OnCloseDocument() override;

private:
    CLink* m_pLinkMarcacao = nullptr;
};
