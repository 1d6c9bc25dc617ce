/*
 * Puts a handler in front of the current one that turns error boxes into list rows while a record
 * name is set, and passes everything else on. The destructor restores the earlier handler, so
 * nested objects must end in reverse order.
 */
#include "store/RecusasLeitura.h"

#include "platform/MessageHandler.h"

class CRecusasLeitura::CRecolha : public CMessageHandler {
public:
    CRecolha(std::vector<BugData>& erros, std::shared_ptr<CMessageHandler> seguinte)
        : m_Erros(erros), m_pSeguinte(std::move(seguinte)) {}

    void ShowError(const QString& text) override {
        if (registo.isEmpty()) {
            m_pSeguinte->ShowError(text);
            return;
        }
        // Line breaks and repeated spaces in the box text become single spaces, to fit one row.
        m_Erros.push_back({registo, QStringLiteral("Recusado: ") + text.simplified(), 0});
        ++recusas;
    }
    int Ask(const QString& text, int buttons) override { return m_pSeguinte->Ask(text, buttons); }
    void ShowNotice(const QString& text, int icon) override { m_pSeguinte->ShowNotice(text, icon); }
    int AskBox(const QString& text, const QString& caption, int buttons, int icon) override {
        return m_pSeguinte->AskBox(text, caption, buttons, icon);
    }
    void Beep(int kind) override { m_pSeguinte->Beep(kind); }

    QString registo;
    int recusas = 0;

private:
    std::vector<BugData>& m_Erros;
    std::shared_ptr<CMessageHandler> m_pSeguinte;
};

// Current() is read before Install, so the collector forwards to the earlier handler and not to
// itself. This relies on m_pRecolha being declared before m_pAnterior.
CRecusasLeitura::CRecusasLeitura(std::vector<BugData>& erros)
    : m_pRecolha(std::make_shared<CRecolha>(erros, CMessageHandler::Current())),
      m_pAnterior(CMessageHandler::Install(m_pRecolha)) {}

CRecusasLeitura::~CRecusasLeitura() {
    CMessageHandler::Install(m_pAnterior);
}

void CRecusasLeitura::SetRegisto(const QString& registo) {
    m_pRecolha->registo = registo;
}

int CRecusasLeitura::GetRecusas() const {
    return m_pRecolha->recusas;
}
