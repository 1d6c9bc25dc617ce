// The watch over the boxes and dialogs of the tests of windows. A box that nobody answers would
// hold its test in the box's own loop until ctest's time-out, telling nothing; under this watch a
// box or dialog still open when the bound (LimiteEspera) has passed fails its test with the box's
// title and text, and is closed, so that the test and the run go on. A box still open when its test
// ends fails that test the same way. The answerers of the tests (NoDialogo) wait for their box up
// to the same bound; one whose box never came fails the test and is dropped with it.
#pragma once

#include "support/Espera.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class VigiaCaixas : public QObject {
public:
    // The one watch of the process, made with the application on its first use.
    static VigiaCaixas& Instancia() {
        static VigiaCaixas* vigia = new VigiaCaixas(QCoreApplication::instance());
        return *vigia;
    }

    // The bound in force. A test of the watch itself shortens it, until the end of that test.
    std::chrono::milliseconds Limite() const { return m_Limite; }
    void SetLimite(std::chrono::milliseconds limite) { m_Limite = limite; }

    // A test begins: the boxes it opens are watched.
    void Comeca() {
        Esquece();
        m_Ronda.start();
    }

    // A test ends: a box still on the screen, or an answerer still waiting for its box, fails it;
    // each box is closed and each answerer dropped. The watch goes on (a fixture's TearDown ends
    // the test before it closes its windows, which may ask again).
    void Termina() {
        for (QWidget* janela : Abertas()) {
            ADD_FAILURE() << "Caixa deixada aberta no fim do teste: " << Descreve(janela);
            Fecha(janela);
        }
        for (const Resposta& r : m_Respostas)
            ADD_FAILURE() << "NoDialogo<" << r.nome << ">: a caixa não abriu durante o teste";
        Esquece();
    }

    // Runs 'responde' on the first modal window that 'serve' takes, once, as soon as one is the
    // active modal window; 'nome' names the box awaited in a failure. Waits up to the bound, or
    // 'minimo' when longer.
    void Atende(std::string nome, std::function<bool(QWidget*)> serve, std::function<void(QWidget*)> responde,
                std::chrono::milliseconds minimo = {}) {
        Resposta r{std::move(nome), std::move(serve), std::move(responde), std::max(m_Limite, minimo), {}};
        r.desde.start();
        m_Respostas.push_back(std::move(r));
        if (!m_Atende.isActive())
            m_Atende.start();
    }

    // How many answerers wait for their box.
    size_t Pendentes() const { return m_Respostas.size(); }

    // Class, title and text of a window, as a failure tells them.
    static std::string Descreve(QWidget* janela) {
        QString texto = QString::fromLatin1(janela->metaObject()->className()) + QStringLiteral(" \"") +
                        janela->windowTitle() + QLatin1Char('"');
        QStringList partes;
        if (auto* caixa = qobject_cast<QMessageBox*>(janela)) {
            partes << caixa->text() << caixa->informativeText();
        } else if (auto* menu = qobject_cast<QMenu*>(janela)) {
            for (QAction* a : menu->actions())
                partes << a->text();
        } else {
            for (QLabel* l : janela->findChildren<QLabel*>())
                if (l->isVisibleTo(janela))
                    partes << l->text();
        }
        partes.removeAll(QString());
        if (!partes.isEmpty())
            texto += QStringLiteral(": ") + partes.join(QStringLiteral(" | "));
        return texto.left(800).toStdString();
    }

private:
    // After one box has reached the bound the test has failed: the boxes that follow it (the rest
    // of the command) are closed after this much, not after the whole bound each.
    static constexpr std::chrono::milliseconds Seguintes{1000};

    struct Resposta {
        std::string nome;
        std::function<bool(QWidget*)> serve;
        std::function<void(QWidget*)> responde;
        std::chrono::milliseconds limite;
        QElapsedTimer desde;
    };
    struct Aberta {
        QPointer<QWidget> janela;
        QElapsedTimer desde;
    };

    explicit VigiaCaixas(QObject* pai) : QObject(pai) {
        m_Ronda.setInterval(100);
        connect(&m_Ronda, &QTimer::timeout, this, &VigiaCaixas::Ronda);
        m_Atende.setInterval(10);
        connect(&m_Atende, &QTimer::timeout, this, &VigiaCaixas::AtendeRonda);
    }

    void Esquece() {
        m_Abertas.clear();
        m_Respostas.clear();
        m_Atende.stop();
        m_pEmResposta = nullptr;
        m_Limite = LimiteEspera;
        m_bDisparou = false;
    }

    // The windows that hold the user now: modal ones on the screen and the open popup.
    static std::vector<QWidget*> Abertas() {
        std::vector<QWidget*> abertas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowModality() != Qt::NonModal)
                abertas.push_back(w);
        for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activePopupWidget()})
            if (w && std::find(abertas.begin(), abertas.end(), w) == abertas.end())
                abertas.push_back(w);
        return abertas;
    }

    static void Fecha(QWidget* janela) {
        // QDialog's own done: it leaves the box's loop whatever the box's class makes of a reject.
        if (auto* dlg = qobject_cast<QDialog*>(janela))
            dlg->QDialog::done(QDialog::Rejected);
        else
            janela->close();
        if (janela->isVisible())
            janela->hide();
    }

    void Ronda() {
        const std::vector<QWidget*> abertas = Abertas();
        std::erase_if(m_Abertas, [&](const Aberta& a) {
            return !a.janela || std::find(abertas.begin(), abertas.end(), a.janela.data()) == abertas.end();
        });
        for (QWidget* w : abertas)
            if (std::none_of(m_Abertas.begin(), m_Abertas.end(),
                             [w](const Aberta& a) { return a.janela == w; })) {
                Aberta a{w, {}};
                a.desde.start();
                m_Abertas.push_back(std::move(a));
            }
        const std::chrono::milliseconds limite = m_bDisparou ? std::min(Seguintes, m_Limite) : m_Limite;
        std::vector<QPointer<QWidget>> vencidas;
        for (const Aberta& a : m_Abertas)
            if (a.desde.elapsed() >= limite.count())
                vencidas.push_back(a.janela);
        for (const QPointer<QWidget>& w : vencidas) {
            if (!w || !w->isVisible())
                continue;
            ADD_FAILURE() << "Caixa aberta há mais de " << limite.count()
                          << " ms sem resposta: " << Descreve(w);
            m_bDisparou = true;
            Fecha(w);
        }
    }

    void AtendeRonda() {
        for (size_t i = 0; i < m_Respostas.size();) {
            if (m_Respostas[i].desde.elapsed() < m_Respostas[i].limite.count()) {
                ++i;
                continue;
            }
            ADD_FAILURE() << "NoDialogo<" << m_Respostas[i].nome << ">: a caixa não abriu em "
                          << m_Respostas[i].limite.count() << " ms";
            m_Respostas.erase(m_Respostas.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (m_Respostas.empty()) {
            m_Atende.stop();
            return;
        }
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || m_pEmResposta == janela)
            return;
        for (size_t i = 0; i < m_Respostas.size(); ++i) {
            if (!m_Respostas[i].serve(janela))
                continue;
            // Given from a call of its own, not inside this timer's: the answer may open boxes and
            // wait in their loops, where this timer must go on answering them (Qt never runs a
            // timer again inside its own call).
            m_pEmResposta = janela;
            QTimer::singleShot(
                0, this, [this, responde = std::move(m_Respostas[i].responde), alvo = QPointer(janela)] {
                    m_pEmResposta = nullptr;
                    if (alvo)
                        responde(alvo);
                });
            m_Respostas.erase(m_Respostas.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

    QTimer m_Ronda;
    QTimer m_Atende;
    std::chrono::milliseconds m_Limite = LimiteEspera;
    bool m_bDisparou = false;
    std::vector<Aberta> m_Abertas;
    std::vector<Resposta> m_Respostas;
    // The window whose answer is on its way: no other answerer takes it meanwhile.
    QPointer<QWidget> m_pEmResposta;
};

// Starts the watch with every test and ends it with the test (the tests' own TearDown may end it
// earlier, while the windows are still there).
class OuvinteCaixas : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { VigiaCaixas::Instancia().Comeca(); }
    void OnTestEnd(const ::testing::TestInfo&) override { VigiaCaixas::Instancia().Termina(); }
};

// In the main of a test of windows, once the application exists. The listener is appended after
// gtest's printer, so it sees the end of a test first and its failures are printed with the test.
inline void InstalaVigiaCaixas() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OuvinteCaixas);
}
