#pragma once

#include "app/MainFrame.h"
#include "framework/OrvoView.h"
#include "store/cmd/CmdHorario.h"

#include <QLabel>
#include <QVBoxLayout>

#include <vector>

// A report list as the windows will be: it clears its open flag when its window closes.
class CListaTeste : public COrvoView {
public:
    CListaTeste(CMainFrame* frame, int flag, const QString& texto = QString())
        : m_pFrame(frame), m_nFlag(flag) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(texto.isEmpty() ? QStringLiteral("Lista %1").arg(flag) : texto, this));
    }
    void OnCloseView() override {
        ++fechos;
        m_pFrame->SetOpenFlag(m_nFlag, false);
    }
    int fechos = 0;

private:
    CMainFrame* m_pFrame;
    int m_nFlag;
};

// A window whose changes are the term's solution in memory, as a timetable's are.
class CSolucaoTeste : public CListaTeste {
public:
    using CListaTeste::CListaTeste;
    bool AlteracoesNaSolucao() const override { return true; }
};

// An edit record that notes its undo and its deletion.
class CRegistoTeste : public CCmdHorario {
public:
    CRegistoTeste(int n, std::vector<int>* desfeitos, std::vector<int>* apagados)
        : CCmdHorario(nullptr, 1, n, 1), m_n(n), m_pDesfeitos(desfeitos), m_pApagados(apagados) {}
    ~CRegistoTeste() override { m_pApagados->push_back(m_n); }
    void Undo() override { m_pDesfeitos->push_back(m_n); }

private:
    int m_n;
    std::vector<int>* m_pDesfeitos;
    std::vector<int>* m_pApagados;
};
