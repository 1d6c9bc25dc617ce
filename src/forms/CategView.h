/*
 * Adapts the shared sigla form to categories by overriding its record hooks and its search and
 * list commands.
 */
#pragma once

#include "forms/FormSiglaView.h"

class OrvoCursorCateg;

// The teacher-categories form: sigla and name of each category.
class CCategView : public CFormSiglaView {
    Q_OBJECT
public:
    explicit CCategView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

protected:
    bool LeRegisto(QString& sigla, QString& descricao) override;
    bool Insere(const QString& sigla, const QString& descricao) override;
    bool Altera(const QString& sigla, const QString& descricao) override;

private:
    // Casts the base form's cursor without a check, so it relies on OnInitialUpdate having
    // installed an OrvoCursorCateg.
    OrvoCursorCateg* Cursor() const;
};
