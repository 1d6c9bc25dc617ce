#pragma once

#include <QLineEdit>

#include <vector>

// A one-line edit box with two independent checks: a set of allowed characters, enforced key by
// key and again when the box loses the focus, and an integer ceiling, enforced after every key
// that changes the text. A refused key sounds the simple beep and changes nothing; a typed value
// above the ceiling is replaced by the ceiling; leaving the box with a refused character (pasted,
// or set by the program) beeps once per such character, selects from the last of them to the
// end and keeps the focus (only when the user leaves a box he can change: CRetomaFoco). With
// neither check on, the box is a plain QLineEdit.
//
// A box over a stored value shows it whole: the number of characters the user may type
// (SetComprimento) limits the user's changes only, and a stored value longer than that
// (MostraValor) is shown as it is; the end of the range of the spin attached to the box widens
// the limit itself. What the user puts into the box (typed, pasted, dropped, from the menu's
// "Colar") goes in only as far as the text stays within the limit, whatever value it shows; he may
// shorten a longer value character by character, and undo back to the value shown: the undo of
// a paste (or a key) that the limit cut gives back the text before it, in one step, as the redo
// gives back the text as cut. The box remembers the value it showed, so that a page writes a value
// back only when the user changed it (IsAlterado).
class FMEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FMEdit(QWidget* parent = nullptr);

    // Switches the character filter on with this set; a second call replaces the set.
    void SetValidChars(const QString& chars);
    // Switches the ceiling check on; the accepted range is 0 to max.
    void SetMax(quint32 max);
    // True without the filter; otherwise whether every character of the text is allowed.
    bool IsValid() const;
    // Whether the box takes a number: its filter allows no letter (digits, the decimal separator,
    // a sign).
    bool IsNumero() const;
    // A save that does not leave the box checks it as leaving does: a text holding a refused
    // character (pasted) beeps once for each, is selected from the last of them to the end and the
    // box takes the focus; false then. A read-only box refuses nothing.
    bool VerificaAoGravar();
    // The number boxes of a window that the user can change (enabled, not read only, in sight or
    // on a page of the window not in front: a tab of a sheet), checked as a save checks one
    // (VerificaAoGravar) before the window takes their values: the first that holds a text that is
    // not a number, one in sight before one on a page behind, refuses it there, its page brought
    // to the front; false then.
    static bool VerificaNumeros(QWidget* janela);

    // The characters the user may type (0: no limit).
    void SetComprimento(int caracteres);
    // The box takes at least this many characters from now on.
    void AlargaPara(int caracteres);
    // The box is as wide as this many digits, or as its limit or its text when they are longer.
    void SetLarguraCaracteres(int caracteres);

    // Shows a stored value whole (a longer text widens the box while it is shown) and remembers
    // it as the value shown.
    void MostraValor(const QString& texto);
    void MostraValor(int valor);
    // A decimal in the user's locale, with at least 'casas' decimals and as many more as the
    // value needs to be shown whole (22.25 with one decimal is "22,25", never "22,3").
    void MostraDecimal(double valor, int casas);
    // Whether the text differs from the value last shown, i.e. the user changed it.
    bool IsAlterado() const { return text() != m_sMostrado; }
    // The box's integer when the user changed it, otherwise the stored value it shows.
    int ValorInt(int guardado) const { return IsAlterado() ? ToInt(text()) : guardado; }

    // The usual decimal conversion of a text: blanks, a sign and the leading digits; 0 without.
    static int ToInt(const QString& text);
    // The text MostraDecimal shows.
    static QString TextoDecimal(double valor, int casas);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool IsAllowed(QChar c) const;
    // Beeps once for every refused character and selects from the last of them to the end; false
    // when there is none.
    bool MarcaRecusados();
    // After a step of the undo history (undo, redo), of which nothing is held to the limit: a step
    // onto the text a cut was made from goes on over the cut.
    void PassoHistoria();
    void CheckMax();
    // A change of the user's: noted with the text before it, to be held to the limit.
    void NotaEdicao();
    // Cuts from what the user's last change put in whatever goes past the limit; after a step of
    // the undo history, PassoHistoria.
    void SeguraLimite();
    // The characters the user may type.
    int Comprimento();
    void AjustaLargura();

    QString m_sValidChars;
    bool m_bFilter = false;
    bool m_bMax = false;
    quint32 m_nMax = 0;
    int m_nComprimento = 0;
    int m_nLargura = 0;
    QString m_sMostrado;
    // The text as the last change left it, and as it was before the user's change not yet held.
    QString m_sTexto;
    QString m_sAntesDaEdicao;
    bool m_bEditado = false;
    bool m_bSegurando = false;
    // A step of the undo history not yet gone on with, and the text before it.
    bool m_bPasso = false;
    QString m_sAntesDoPasso;
    // The cuts the limit made that the undo history still holds: the text cut, the text left.
    struct SCorte {
        QString longo;
        QString curto;
    };
    std::vector<SCorte> m_Cortes;
    // How deep the box is in its own events.
    int m_nEventos = 0;
};
