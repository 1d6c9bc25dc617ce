/*
 * Declares the room-type form as a thin layer over CFormSiglaView: it overrides the commands, and
 * three protected hooks read, insert and change one room type through the form's cursor.
 */
#pragma once

#include "forms/FormSiglaView.h"

class OrvoCursorTipoSala;

// The room-types form: sigla and description of each room type.
class CTipoSalaView : public CFormSiglaView {
    Q_OBJECT
public:
    explicit CTipoSalaView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

protected:
    bool LeRegisto(QString& sigla, QString& descricao) override;
    bool Insere(const QString& sigla, const QString& descricao) override;
    bool Altera(const QString& sigla, const QString& descricao) override;

private:
    OrvoCursorTipoSala* Cursor() const;
};
