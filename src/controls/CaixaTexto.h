#pragma once

#include <QPlainTextEdit>

// A box of several lines over a stored text. The box gives its lines back with its own line end
// ("\n") whatever those of the text it was given (CR LF, CR): the stored text is what it gives
// back until the user changes what it shows, so that a text nobody touched is neither taken for a
// change nor rewritten.
class CCaixaTexto : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CCaixaTexto(QWidget* parent = nullptr);

    // Shows the stored text; what the box then shows is that text unchanged.
    void SetTextoGuardado(const QString& texto);
    // The text now stored is 'texto', and what the box shows now is that text unchanged (after
    // a save of what it shows).
    void MarcaGuardado(const QString& texto);
    // The stored text while the box shows it as it was given, else what the box shows.
    QString GetTexto() const;
    const QString& GetTextoGuardado() const { return m_sGuardado; }
    // Whether what the box shows differs from the stored text it was given.
    bool IsAlterado() const;

private:
    QString m_sGuardado;
    QString m_sMostrado;
};
