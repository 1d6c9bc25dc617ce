#include "controls/FMEdit.h"

#include "controls/RetomaFoco.h"
#include "platform/MessageHandler.h"

#include <QKeyEvent>
#include <QLocale>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>

#include <algorithm>
#include <climits>

FMEdit::FMEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &FMEdit::NotaEdicao);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& texto) {
        m_sTexto = texto;
        // A text set by the program empties the undo history, and the cuts with it.
        if (!isUndoAvailable() && !isRedoAvailable())
            m_Cortes.clear();
    });
}

void FMEdit::SetValidChars(const QString& chars) {
    m_sValidChars = chars;
    m_bFilter = true;
}

void FMEdit::SetMax(quint32 max) {
    m_nMax = max;
    m_bMax = true;
}

bool FMEdit::IsAllowed(QChar c) const {
    return m_sValidChars.contains(c);
}

bool FMEdit::IsNumero() const {
    return m_bFilter &&
           std::none_of(m_sValidChars.begin(), m_sValidChars.end(), [](QChar c) { return c.isLetter(); });
}

bool FMEdit::VerificaAoGravar() {
    if (!m_bFilter || isReadOnly() || !MarcaRecusados())
        return true;
    CRetomaFoco::Da(this);
    return false;
}

namespace {

// Whether the widget stands in the window as the user sees it, or would on a page of the window
// that another page hides (a tab of a sheet): nothing between them is hidden otherwise.
bool NaJanela(const QWidget* w, const QWidget* janela) {
    for (; w && w != janela; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return w == janela;
}

// Brings to the front every page that hides the widget, through its tab where the pages are tabs.
void MostraPaginas(QWidget* w, const QWidget* janela) {
    for (; w && w != janela; w = w->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!pilha || pilha->currentWidget() == w)
            continue;
        if (auto* separadores = qobject_cast<QTabWidget*>(pilha->parentWidget()))
            separadores->setCurrentWidget(w);
        else
            pilha->setCurrentWidget(w);
    }
}

} // namespace

bool FMEdit::VerificaNumeros(QWidget* janela) {
    FMEdit* recusada = nullptr;
    for (FMEdit* caixa : janela->findChildren<FMEdit*>()) {
        if (!caixa->IsNumero() || caixa->isReadOnly() || !caixa->isEnabled() || caixa->IsValid() ||
            !NaJanela(caixa, janela))
            continue;
        if (!recusada || (caixa->isVisibleTo(janela) && !recusada->isVisibleTo(janela)))
            recusada = caixa;
    }
    if (!recusada)
        return true;
    MostraPaginas(recusada, janela);
    return recusada->VerificaAoGravar();
}

bool FMEdit::MarcaRecusados() {
    const QString t = text();
    bool refused = false;
    for (int i = 0; i < t.size(); ++i) {
        if (IsAllowed(t.at(i)))
            continue;
        setSelection(i, static_cast<int>(t.size()) - i);
        MessageBeep(-1);
        refused = true;
    }
    return refused;
}

bool FMEdit::IsValid() const {
    if (!m_bFilter)
        return true;
    const QString t = text();
    for (QChar c : t)
        if (!IsAllowed(c))
            return false;
    return true;
}

int FMEdit::ToInt(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void FMEdit::SetComprimento(int caracteres) {
    m_nComprimento = caracteres > 0 ? caracteres : 32767;
    // A shorter limit never cuts what the box shows.
    setMaxLength(std::max(m_nComprimento, static_cast<int>(text().size())));
    AjustaLargura();
}

int FMEdit::Comprimento() {
    // A box limited through QLineEdit alone takes that limit as its own.
    if (m_nComprimento <= 0)
        m_nComprimento = maxLength();
    return m_nComprimento;
}

void FMEdit::AlargaPara(int caracteres) {
    if (caracteres > Comprimento())
        SetComprimento(caracteres);
}

void FMEdit::SetLarguraCaracteres(int caracteres) {
    m_nLargura = caracteres;
    AjustaLargura();
}

void FMEdit::MostraValor(const QString& texto) {
    // Qt's own limit bounds the text itself: widened to show this value whole (the next one shown
    // starts from the box's own), while the user's changes are held to the box's own (SeguraLimite).
    setMaxLength(std::max(Comprimento(), static_cast<int>(texto.size())));
    setText(texto);
    m_sMostrado = text();
    AjustaLargura();
}

void FMEdit::MostraValor(int valor) {
    MostraValor(QString::number(valor));
}

void FMEdit::MostraDecimal(double valor, int casas) {
    MostraValor(TextoDecimal(valor, casas));
}

QString FMEdit::TextoDecimal(double valor, int casas) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // The shortest text that reads back as the same number.
    const QString inteiro = locale.toString(valor, 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = inteiro.indexOf(locale.decimalPoint());
    const qsizetype decimais = ponto < 0 ? 0 : inteiro.size() - ponto - locale.decimalPoint().size();
    return decimais > casas ? inteiro : locale.toString(valor, 'f', casas);
}

void FMEdit::AjustaLargura() {
    if (m_nLargura <= 0)
        return;
    int caracteres = std::max(m_nLargura, static_cast<int>(text().size()));
    if (maxLength() < 32767)
        caracteres = std::max(caracteres, maxLength());
    // As QLineEdit measures its own hint: the text, its margins, the cursor and the frame.
    const QMargins texto = textMargins();
    const QMargins conteudo = contentsMargins();
    const int largura = fontMetrics().horizontalAdvance(QString(caracteres, QLatin1Char('0'))) + 2 * 2 + 1 +
                        texto.left() + texto.right() + conteudo.left() + conteudo.right();
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    setFixedWidth(
        style()
            ->sizeFromContents(QStyle::CT_LineEdit, &opcao, QSize(largura, sizeHint().height()), this)
            .width());
}

void FMEdit::CheckMax() {
    // Compared unsigned: a negative value counts as above the ceiling.
    if (static_cast<quint32>(ToInt(text())) > m_nMax)
        setText(QString::number(static_cast<int>(m_nMax)));
}

void FMEdit::NotaEdicao() {
    if (m_bSegurando)
        return;
    // A new change of the user's drops the redo steps: a change that leaves some is a step of the
    // undo history, to be gone on with (PassoHistoria) once Qt's handling of it is over.
    const bool passo = isRedoAvailable();
    if (passo && !m_bPasso) {
        m_sAntesDoPasso = m_sTexto;
        m_bPasso = true;
    } else if (!passo && !m_bEditado) {
        // The text before this change: textChanged, which notes the new one, comes after.
        m_sAntesDaEdicao = m_sTexto;
        m_bEditado = true;
    }
    // Held once the event that made it is over, outside Qt's own handling of the change; a change
    // made from outside the box's events (the menu's "Colar") at the event loop's next turn.
    if (m_nEventos == 0)
        QMetaObject::invokeMethod(this, &FMEdit::SeguraLimite, Qt::QueuedConnection);
}

void FMEdit::PassoHistoria() {
    m_bPasso = false;
    const QString& antes = m_sAntesDoPasso;
    const QString depois = text();
    for (const SCorte& corte : m_Cortes) {
        if (depois != corte.longo)
            continue;
        // Onto the text cut: from the text left, the undo of the cut, which undoes what was cut
        // too; from elsewhere, the redo of what was cut, which cuts it again.
        m_bSegurando = true;
        if (antes == corte.curto)
            undo();
        else
            redo();
        m_bSegurando = false;
        return;
    }
}

void FMEdit::SeguraLimite() {
    if (m_bPasso) {
        m_bEditado = false;
        PassoHistoria();
        return;
    }
    if (!m_bEditado)
        return;
    m_bEditado = false;
    const QString depois = text();
    if (m_nComprimento <= 0 || depois.size() <= m_nComprimento || depois == m_sMostrado)
        return;
    // What the change put in lies between what it kept of the text at either end.
    const QString& antes = m_sAntesDaEdicao;
    const qsizetype comum = std::min(antes.size(), depois.size());
    qsizetype inicio = 0;
    while (inicio < comum && antes.at(inicio) == depois.at(inicio))
        ++inicio;
    qsizetype fim = 0;
    while (fim < comum - inicio && antes.at(antes.size() - 1 - fim) == depois.at(depois.size() - 1 - fim))
        ++fim;
    const qsizetype posto = depois.size() - inicio - fim;
    const qsizetype cabe = std::max<qsizetype>(0, m_nComprimento - (depois.size() - posto));
    if (posto <= cabe)
        return;
    // Cut as the user would, so that his undo still takes the box back.
    m_bSegurando = true;
    setSelection(static_cast<int>(inicio + cabe), static_cast<int>(posto - cabe));
    del();
    // The cut is a step of its own in the undo history: a deletion of the user's right after it
    // would otherwise be undone with it, onto the text as it came before the cut, which the step
    // onto it (PassoHistoria) would only cut again. A move of the caret ends the step.
    if (const int caret = cursorPosition(); !text().isEmpty()) {
        setCursorPosition(caret > 0 ? caret - 1 : 1);
        setCursorPosition(caret);
    }
    m_bSegurando = false;
    m_Cortes.push_back({depois, text()});
}

bool FMEdit::event(QEvent* event) {
    ++m_nEventos;
    const bool tratado = QLineEdit::event(event);
    --m_nEventos;
    if (m_nEventos == 0)
        SeguraLimite();
    return tratado;
}

void FMEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Ctrl with a letter is a control character (copy, cut, paste), whatever text it carries.
    const Qt::KeyboardModifiers mods = event->modifiers();
    bool control = typed.isEmpty() || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier));
    for (QChar c : typed)
        control = control || c.unicode() < 0x20 || c.unicode() == 0x7F;
    const QString antes = text();
    bool allowed = !m_bFilter || control;
    if (!allowed) {
        allowed = true;
        for (QChar c : typed)
            allowed = allowed && IsAllowed(c);
    }
    if (allowed) {
        QLineEdit::keyPressEvent(event);
        SeguraLimite();
    } else {
        event->accept();
        MessageBeep(-1);
    }
    // Only a key that changed the text: a stored value above the ceiling stays until the user
    // edits it.
    if (m_bMax && !typed.isEmpty() && text() != antes)
        CheckMax();
}

void FMEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A box the user did not leave (another box took the focus back, its window closed or gave the
    // focus to another) keeps its text and its refusal for when the user leaves it; one he cannot
    // change (a form in read mode) has nothing he could correct there.
    if (!m_bFilter || isReadOnly() || !CRetomaFoco::PodeRecusar(this, event))
        return;
    if (MarcaRecusados())
        CRetomaFoco::Retoma(this);
}
