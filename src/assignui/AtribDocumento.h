#pragma once

#include "framework/OrvoDoc.h"

#include <memory>

class CAtribDoc;
class CAtribDono;

// The assignment document as the windows hold it: every assignment window (the editor and the
// forms of the assignment menu) is a view of this one document, which goes when its last window
// closes. Going, it closes the assignment document: the record being edited is written, the
// classes held in networked work are released and the timetables go back to the solution.
class CAtribDocumento : public COrvoDoc {
    Q_OBJECT
public:
    explicit CAtribDocumento(CAtribDono* dono);
    ~CAtribDocumento() override;

    CAtribDoc* GetAtrib() const { return m_pAtrib.get(); }
    // The assignment document writes its record itself and never asks.
    bool SaveModified() override { return true; }

private:
    std::unique_ptr<CAtribDoc> m_pAtrib;
};
