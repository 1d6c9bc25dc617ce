#pragma once

#include "model/Palette.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

class CCorStatic;
class QPushButton;
class TEpoca;
class TabHora;

// The "Cores" page: the five colours of the open term's timetables. The page works on its own
// copies of the colours; only Apply, and only when something changed, writes them into the term
// and saves the term's colours. The colour dialog can be replaced (tests answer it): it gets
// the colour to start on and returns true with the chosen one, false for Cancel.
class CColorPage : public QWidget {
    Q_OBJECT
public:
    enum ECor { Horas, Dias, Aulas, TemposVazios, NaoLectivos, NumCores };
    using EscolhaCor = std::function<bool(const QColor& inicial, QColor& escolhida)>;

    explicit CColorPage(TabHora* tabHora, QWidget* parent = nullptr);

    static QString GetTitulo() { return QStringLiteral("Cores"); }
    OrvoColor GetCor(ECor cor) const { return m_Cores[cor]; }
    QPushButton* GetBotao(ECor cor) const { return m_Botoes[cor]; }
    CCorStatic* GetAmostra(ECor cor) const { return m_Amostras[cor]; }
    bool IsModified() const { return m_bModificada; }

    // Takes the open term's colours; the page is then unchanged.
    void OnInitDialog();
    // Asks for the colour of one button.
    void OnCor(ECor cor);
    // Writes the colours into the term and saves them, when changed. False when nothing was
    // written.
    bool OnApply();

    // Null restores the colour dialog.
    static void SetEscolhaCor(EscolhaCor escolha);

signals:
    // The page changed (true) or its changes were applied or dropped (false).
    void modificada(bool modificada);

private:
    void SetModified(bool estado);

    std::array<CCorStatic*, NumCores> m_Amostras{};
    std::array<QPushButton*, NumCores> m_Botoes{};
    TabHora* m_pTabHora;
    TEpoca* m_pEpoca = nullptr;
    std::array<OrvoColor, NumCores> m_Cores{};
    bool m_bModificada = false;
};
