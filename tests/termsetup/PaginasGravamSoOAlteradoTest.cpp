// Every settings page of a term writes only the value the user changed: each page of the term's
// set-up sheet ("Configurar ..."), its meetings and e-mail pages, and the optimisation weights and
// options sheets, over a school whose stored rows hold values the pages show otherwise (a switch
// stored as -1, a weight of 11 shown as 9, a lunch start without a lunch, NULL texts, a message
// with CRLF line ends). After one change and OK, every stored value but the changed one is as it
// was, byte for byte.
#include "store/StoreFixture.h"
#include "support/Dialogos.h"
#include "support/NomeCaso.h"

#include "controls/FMEdit.h"
#include "meetingsui/ConfigEmail.h"
#include "meetingsui/ConfigReuniao.h"
#include "model/Epoca.h"
#include "model/solucao/ParamOptimizacao.h"
#include "optimui/OpcaoSheet.h"
#include "optimui/ParOptimiSheet.h"
#include "termsetup/ColorPage.h"
#include "termsetup/ConfigPage.h"
#include "termsetup/DesiHorExt.h"
#include "termsetup/DesiSalas.h"
#include "termsetup/DesiTurmas.h"
#include "termsetup/DesigDias.h"
#include "termsetup/DesigPropSheet.h"
#include "termsetup/DesigTempos.h"
#include "termsetup/ServicDocPage.h"

#include "controls/ListCtrlEx.h"
#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <ostream>

namespace {

class PaginasGravamSoOAlterado;

// One page and the one value the user changes on it; `alteradas` names the stored values that
// change with it ("Tabela[chave].Coluna").
struct SCaso {
    const char* nome;
    std::function<void(PaginasGravamSoOAlterado&)> altera;
    QStringList alteradas;
};

void PrintTo(const SCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class PaginasGravamSoOAlterado : public StoreFixture, public ::testing::WithParamInterface<SCaso> {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The term: NULL title, switches stored as -1 and 2, a lunch window without a lunch, an
        // evening start that names no slot.
        Exec("UPDATE Epocas SET Titulo=NULL, SubTitulo='Sub', Legenda_Turmas=-1, Leg_Salas_Fixa=2, "
             "Horas_Efectivas=-1, Inicio_Almoco=3, Fim_Almoco=4, Duracao_Almoco=0, Inicio_Noite=99 "
             "WHERE NumEpoca=1");
        // A calendar week of it, with its own day names and a NULL title.
        Epoca(2, QStringLiteral("Semana_01"), QDate(2024, 9, 16), 1, 5, 6);
        Exec("UPDATE Epocas SET IndiceTabNomeDias=2, IndiceTabNomeHorasExtra=3, Titulo=NULL, SubTitulo='Sub' "
             "WHERE NumEpoca=2");
        for (int d = 1; d <= 5; ++d)
            Linha("Dias", "NumEpoca NumDia NomeDia", {2, d, QStringLiteral("16/09/2024 +%1").arg(d)});
        // A day without a name, an hour of type 2 (not a teaching hour, shown unmarked).
        Exec("UPDATE Dias SET NomeDia=NULL WHERE NumEpoca=1 AND NumDia=5");
        Exec("UPDATE Horas SET TipoHora=2 WHERE NumEpoca=1 AND Hora=6");
        Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, QVariant()});
        // Colours with one left NULL.
        Linha("Cores", "NumEpoca CorAulas CorHoras CorTemposVazios CorTemposNaoLectivos",
              {1, 0x0000FF, 0xFF0000, 0x808080, 0xC0C0C0});
        // A meeting configuration of one day, the day's description NULL.
        Linha("ReuniaoDias", "NumEpoca IDPai IDDia Nome Descricao Duracao Valor",
              {1, 0, 1, QStringLiteral("1º Período"), QStringLiteral("Conselho"), 45, 0.0});
        Linha("ReuniaoDias", "NumEpoca IDPai IDDia Nome Descricao Duracao Valor",
              {1, 1, 2, QStringLiteral("12/06/2024"), QVariant(), 45, 45455.0});
        Linha("ReuniaoHoras", "NumEpoca IDDia IDHora Hora", {1, 2, 1, 840});
        // The message with Windows line ends.
        Exec("UPDATE Email SET EmailMsg=?, DiasAvanco=2",
             {QStringLiteral("Caro(a) $NOME$,\r\n\r\nAté breve.\r\n")});
        // Weights above 10, which load as 9 and 10.
        ParamOptimizacao omissao;
        ASSERT_TRUE(omissao.Save(school.get(), 1));
        Exec("UPDATE ParametrosOptimizacao SET PesoTurmaFuros=11, PesoDocMaxAulasDia=15 WHERE NumEpoca=1");
        tab = Abre();
        ASSERT_TRUE(tab->GetEpoca());
        ASSERT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    }
    void TearDown() override {
        CColorPage::SetEscolhaCor(nullptr);
        StoreFixture::TearDown();
    }

public:
    // Every stored value of the school, as "Tabela[chave].Coluna" and its quoted text.
    std::map<QString, QString> Valores() {
        std::map<QString, QString> valores;
        for (const STableDef& def : CDatabaseSchema::PermanentTables()) {
            QStringList colunas;
            for (const SColumnDef& c : def.columns)
                colunas << QStringLiteral("quote(\"%1\")").arg(QLatin1String(c.name));
            CADORecordset rs(school.db.get());
            rs.Open(
                QStringLiteral("SELECT rowid, %1 FROM %2").arg(colunas.join(QStringLiteral(", ")), def.name),
                QVariantList());
            for (; !rs.IsEof(); rs.MoveNext()) {
                QStringList textos;
                for (int i = 0; i <= static_cast<int>(def.columns.size()); ++i) {
                    QString t;
                    rs.GetFieldValueString(i, t);
                    textos << t;
                }
                QStringList chave;
                for (size_t i = 0; i < def.columns.size(); ++i)
                    if (def.key.contains(QLatin1String(def.columns[i].name)))
                        chave << textos.at(static_cast<int>(i) + 1);
                if (chave.isEmpty())
                    chave << textos.front();
                for (size_t i = 0; i < def.columns.size(); ++i)
                    valores[QStringLiteral("%1[%2].%3")
                                .arg(def.name, chave.join(QLatin1Char(',')),
                                     QLatin1String(def.columns[i].name))] =
                        textos.at(static_cast<int>(i) + 1);
            }
        }
        return valores;
    }
    template <class P> P* Pagina(const char* titulo) {
        const QString t = QString::fromUtf8(titulo);
        EXPECT_TRUE(folha->MostraPagina(t)) << titulo;
        return qobject_cast<P*>(folha->GetPagina(t));
    }

    std::unique_ptr<TabHora> tab;
    std::unique_ptr<CDesigPropSheet> folha;
    std::unique_ptr<ParamOptimizacao> copia;
};

// The set-up sheet's pages: the change made on one, then OK.
SCaso NaFolha(const char* nome, std::function<void(PaginasGravamSoOAlterado&)> altera,
              QStringList alteradas) {
    return {nome,
            [altera](PaginasGravamSoOAlterado& t) {
                t.folha =
                    std::make_unique<CDesigPropSheet>(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
                t.folha->show();
                altera(t);
                t.folha->accept();
            },
            std::move(alteradas)};
}

// The rename of a row of a list page.
void Renomeia(CDesigDlg* pagina, int linha, const QString& nome) {
    ASSERT_NE(pagina, nullptr);
    pagina->GetLista()->topLevelItem(linha)->setText(0, nome);
    EXPECT_TRUE(pagina->IsModified());
}

const SCaso kCasos[] = {
    NaFolha("Epoca_subtitulo",
            [](PaginasGravamSoOAlterado& t) {
                t.Pagina<CConfigPage>("Época")->GetSubTitulo()->setText(QStringLiteral("Outro"));
            },
            {"Epocas[1].SubTitulo", "Epocas[2].SubTitulo"}),
    NaFolha("Turmas_sigla_das_disciplinas",
            [](PaginasGravamSoOAlterado& t) { t.Pagina<CDesiTurmas>("Turmas")->GetBotao(1072)->click(); },
            {"Epocas[1].Leg_Turmas_Sigla_Disciplina"}),
    NaFolha(
        "Docentes_grau_academico",
        [](PaginasGravamSoOAlterado& t) { t.Pagina<CServicDocPage>("Docentes")->GetBotao(1011)->click(); },
        {"Epocas[1].Grau_Academico"}),
    NaFolha("Salas_tempos_nao_letivos",
            [](PaginasGravamSoOAlterado& t) { t.Pagina<CDesiSalas>("Salas")->GetBotao(1096)->click(); },
            {"Epocas[1].Tempos_Nao_Lectivos_Salas"}),
    NaFolha("Dias_nome",
            [](PaginasGravamSoOAlterado& t) {
                Renomeia(t.Pagina<CDesigDias>("Dias"), 0, QStringLiteral("Segunda"));
            },
            {"Dias[1,1].NomeDia"}),
    NaFolha("Tempos_nome",
            [](PaginasGravamSoOAlterado& t) {
                Renomeia(t.Pagina<CDesigTempos>("Tempos"), 0, QStringLiteral("08:30"));
            },
            {"Horas[1,1].Nomehora"}),
    NaFolha("Horas_extra_nome",
            [](PaginasGravamSoOAlterado& t) {
                auto* extra = t.Pagina<CDesiHorExt>("Horas Extra Aulas");
                ASSERT_NE(extra, nullptr);
                extra->GetLista()
                    ->findItems(QStringLiteral("Apoio"), Qt::MatchExactly)
                    .front()
                    ->setText(0, QStringLiteral("Tutoria"));
            },
            {"HorasExtra[1,1].NomeHoraExtra"}),
    NaFolha("Cores_horas",
            [](PaginasGravamSoOAlterado& t) {
                CColorPage::SetEscolhaCor([](const QColor&, QColor& escolhida) {
                    escolhida = QColor(0x12, 0x34, 0x56);
                    return true;
                });
                auto* cores = t.Pagina<CColorPage>("Cores");
                ASSERT_NE(cores, nullptr);
                cores->OnCor(CColorPage::Horas);
            },
            {"Cores[1].CorHoras"}),
    NaFolha("Reunioes_duracao",
            [](PaginasGravamSoOAlterado& t) {
                auto* reunioes = t.Pagina<CConfigReuniao>("Reuniões");
                ASSERT_NE(reunioes, nullptr);
                reunioes->GetArvore()->setCurrentItem(reunioes->GetArvore()->topLevelItem(0));
                Controlo<FMEdit>(reunioes, 1001)->setText(QStringLiteral("60"));
            },
            // A configuration's duration is its days' too.
            {"ReuniaoDias[1,1].Duracao", "ReuniaoDias[1,2].Duracao"}),
    NaFolha("Email_antecedencia",
            [](PaginasGravamSoOAlterado& t) {
                auto* email = t.Pagina<CConfigEmail>("Email");
                ASSERT_NE(email, nullptr);
                email->GetDias()->selectAll();
                QTest::keyClicks(email->GetDias(), QStringLiteral("5"));
            },
            {"Email[1].DiasAvanco"}),
    {"Pesos_dias_de_aulas",
     [](PaginasGravamSoOAlterado& t) {
         t.copia = std::make_unique<ParamOptimizacao>(t.tab->GetParametros());
         CParOptimiSheet pesos(t.copia.get(), QStringLiteral("Parâmetros de Otimização"), nullptr);
         FMEdit* caixa = Controlo<FMEdit>(pesos.GetTabs()->widget(1), 1016);
         ASSERT_NE(caixa, nullptr);
         caixa->selectAll();
         QTest::keyClicks(caixa, QStringLiteral("7"));
         pesos.accept();
     },
     {"ParametrosOptimizacao[1].PesoDocDiasAulas"}},
    {"Opcoes_maximo_por_dia",
     [](PaginasGravamSoOAlterado& t) {
         t.copia = std::make_unique<ParamOptimizacao>(t.tab->GetParametros());
         COpcaoSheet opcoes(t.copia.get(), 6, QStringLiteral("Opções"), nullptr);
         FMEdit* caixa = Controlo<FMEdit>(opcoes.GetTabs()->widget(1), 1004);
         ASSERT_NE(caixa, nullptr);
         caixa->selectAll();
         QTest::keyClicks(caixa, QStringLiteral("5"));
         opcoes.accept();
     },
     {"ParametrosOptimizacao[1].NumDocMaxHorasDia"}},
};

TEST_P(PaginasGravamSoOAlterado, SoOValorAlteradoEGravado) {
    const SCaso& caso = GetParam();
    const std::map<QString, QString> antes = Valores();
    recorder->errors.clear();
    caso.altera(*this);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    if (folha) {
        EXPECT_EQ(folha->result(), int(QDialog::Accepted));
    }
    const std::map<QString, QString> depois = Valores();
    QStringList alteradas;
    for (const auto& [celula, valor] : depois) {
        const auto a = antes.find(celula);
        if (a == antes.end() || a->second != valor)
            alteradas << celula + QStringLiteral(": ") +
                             (a == antes.end() ? QStringLiteral("-") : a->second) + QStringLiteral(" -> ") +
                             valor;
    }
    for (const auto& [celula, valor] : antes)
        if (!depois.count(celula))
            alteradas << celula + QStringLiteral(": ") + valor + QStringLiteral(" -> -");
    QStringList nomes;
    for (const QString& a : alteradas)
        nomes << a.section(QStringLiteral(": "), 0, 0);
    QStringList esperadas = caso.alteradas;
    esperadas.sort();
    nomes.sort();
    EXPECT_EQ(nomes, esperadas) << alteradas.join(QLatin1Char('\n')).toStdString();
}

// The same change on a school open read only: OK refuses it before any write, as every other
// refusal of a read-only school does, once; the sheet stays open, and the stored values and the
// parameters in memory are as they were.
TEST_P(PaginasGravamSoOAlterado, NumaEscolaSoDeLeituraRecusaAntesDeGravar) {
    CADODatabase* db = tab->GetDatabase();
    db->Close();
    db->SetReadOnly(true);
    db->Open(school.path);
    const ParamOptimizacao parametros = tab->GetParametros();
    const std::map<QString, QString> antes = Valores();
    recorder->errors.clear();
    GetParam().altera(*this);
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral(
                                    "Impossivel gravar.  A base de dados está aberta só para leitura. ")});
    if (folha) {
        EXPECT_NE(folha->result(), int(QDialog::Accepted));
    }
    if (copia) {
        EXPECT_TRUE(*copia == parametros);
    }
    EXPECT_TRUE(Valores() == antes);
}

INSTANTIATE_TEST_SUITE_P(Paginas, PaginasGravamSoOAlterado, ::testing::ValuesIn(kCasos), NomeCaso());

} // namespace
