/*
 * Declares a sigla form whose record hooks and search work through one typed cursor, which
 * OnInitialUpdate has to install before any of them is called.
 */
#pragma once

#include "forms/FormSiglaView.h"

class OrvoCursorGrupoDoc;

// The teacher-groups form: code and name of each group.
class CGrupoDocView : public CFormSiglaView {
    Q_OBJECT
public:
    explicit CGrupoDocView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

protected:
    bool LeRegisto(QString& sigla, QString& descricao) override;
    bool Insere(const QString& sigla, const QString& descricao) override;
    bool Altera(const QString& sigla, const QString& descricao) override;

private:
    OrvoCursorGrupoDoc* Cursor() const;
};
