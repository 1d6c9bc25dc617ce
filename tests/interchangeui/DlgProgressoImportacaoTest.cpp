// The window of an import while a file is read: the step, the bar and the bytes read.

#include "support/Screens.h"

#include "interchangeui/DlgProgressoImportacao.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

TEST(DlgProgressoImportacao, WhileAFileIsReadItShowsTheBytesTheParserHasRead) {
    CDlgProgressoImportacao janela(QStringLiteral("Importação de NONIO"), nullptr);
    janela.Etapa(QStringLiteral("A ler o ficheiro entidades.xml"));
    // The read reports from its own thread; the window shows the last report.
    janela.Executa([&] {
        SAndamentoLeitura andamento;
        andamento.tamanho = 3 * 1024 * 1024;
        andamento.total = 3 * andamento.tamanho;
        andamento.lidos = andamento.tamanho / 2;
        andamento.feitos = 2 * andamento.tamanho + andamento.lidos;
        janela.Leitura(andamento);
    });
    EXPECT_EQ(janela.GetEtapa()->text(), QStringLiteral("A ler o ficheiro entidades.xml"));
    EXPECT_EQ(janela.GetLidos()->text(), QStringLiteral("Lidos 1,5 MB de 3,0 MB"));
    EXPECT_EQ(janela.findChild<QProgressBar*>(QStringLiteral("Barra"))->value(), 83);
    SaveScreen(&janela, QStringLiteral("import_progresso_leitura"));

    // Writing: no bytes to tell.
    janela.Etapa(QStringLiteral("A importar o ficheiro entidades.xml"));
    EXPECT_TRUE(janela.GetLidos()->text().isEmpty());
}
