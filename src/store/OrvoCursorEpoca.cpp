/*
 * Manages terms and their calendar weeks, which share the table Epocas: a week is a row whose
 * IDPai holds the number of its term, while a term has 0 there. Terms live in the store's list,
 * which the cursor walks; weeks live inside their term's object. Creating, changing and deleting
 * run SQL in a transaction, and work on weeks and new records in memory is queued with
 * DepoisDoCommit so that a failed save leaves it undone. Several terms and weeks may share one
 * table of day or hour names, so deleting a row must first find out whether its names are still
 * used.
 */
#include "store/OrvoCursorEpoca.h"

#include "db/ADORecordset.h"
#include "db/ADOValue.h"
#include "db/DbUtil.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/Turma.h"
#include "model/solucao/ParamOptimizacao.h"
#include "platform/DateTime.h"
#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The system's button-face colour, for the two system-colour defaults of a term.
constexpr unsigned CorFaceBotao = 0xF0F0F0;

// Dates are compared by whole day: floor drops the time, so 45000.25 and 45000.75 both give 45000.
// The queries do the same with CAST(Data_Inicio AS INTEGER).
int DiaOle(const CDateTime& d) {
    return static_cast<int>(std::floor(d.GetOleDate()));
}

// Brings a flag to 0 or 1, so that a stored -1, for instance, becomes 1.
int FlagEpoca(int v) {
    return v ? 1 : 0;
}

// A committed new term joins memory: a week its term's calendar, a term the list (a store that
// read its terms lazily meanwhile may hold the row already).
void JuntaEpocaNova(TabHora* tab, std::unique_ptr<TEpoca> nova, int pai) {
    const int numero = nova->GetNumEpoca();
    if (pai != 0) {
        TEpoca* epocaPai = tab->GetEpoca(pai);
        // The parent takes ownership through release(). When the parent is not found or holds the
        // week already, the new object is destroyed on return.
        if (epocaPai && !epocaPai->GetSemana(numero, pai))
            epocaPai->InsereSemana(nova.release());
        return;
    }
    auto& lista = tab->ListaEpocas();
    // Matched by number: if the term is in the list already, that object stays and the new one is
    // dropped. Code after the commit must therefore look the term up again and not keep the old
    // pointer.
    if (std::none_of(lista.begin(), lista.end(),
                     [numero](const auto& e) { return e->GetNumEpoca() == numero; }))
        lista.push_back(std::move(nova));
}

// The settings of a new term taken from another (the name-table indices included).
void CopiaDefinicao(const TEpoca& o, TEpoca& n) {
    // Number, code, start date, visibility, Consolidada and parent are not copied: the caller must
    // set them before the row is inserted.
    n.SetNumero_Dias(o.GetNumero_Dias());
    n.SetNumero_Horas(o.GetNumero_Horas());
    n.SetTempos_Hora(o.GetTempos_Hora());
    n.SetInicio_Noite(o.GetInicio_Noite());
    n.SetCreditos_Noite(o.GetCreditos_Noite());
    // The index is copied, not the names: both terms then point at the same rows, which is why
    // ApagaTabelasNomes asks about use before deleting them.
    n.SetIndiceTabNomeDias(o.GetIndiceTabNomeDias());
    n.SetIndiceTabNomeHoras(o.GetIndiceTabNomeHoras());
    n.SetIndiceTabNomeHorasExtra(o.GetIndiceTabNomeHorasExtra());
    n.SetTitulo(o.GetTitulo());
    n.SetSubTitulo(o.GetSubTitulo());
    n.SetDuracao_Almoco(o.GetDuracao_Almoco());
    n.SetInicio_Almoco(o.GetInicio_Almoco());
    n.SetFim_Almoco(o.GetFim_Almoco());
    n.SetContabilizacao_Horas_Extra(o.GetContabilizacao_Horas_Extra());
    n.SetHoras_Efectivas(o.GetHoras_Efectivas());
    n.SetHoras_Extraordinarias(o.GetHoras_Extraordinarias());
    n.SetGrau_Academico(o.GetGrau_Academico());
    // From here the on/off settings are brought to 0 or 1, while the four above are carried over
    // unchanged.
    n.SetLegenda_Docentes(FlagEpoca(o.GetLegenda_Docentes()));
    n.SetLeg_Docentes_Fixa(FlagEpoca(o.GetLeg_Docentes_Fixa()));
    n.SetLeg_Docentes_Igual_Todos(FlagEpoca(o.GetLeg_Docentes_Igual_Todos()));
    n.SetLegenda_Turmas(FlagEpoca(o.GetLegenda_Turmas()));
    n.SetLeg_Turmas_Sigla_Disciplina(FlagEpoca(o.GetLeg_Turmas_Sigla_Disciplina()));
    n.SetLeg_Turmas_Nome_Disciplina(FlagEpoca(o.GetLeg_Turmas_Nome_Disciplina()));
    n.SetLeg_Turmas_Nome_Docente(FlagEpoca(o.GetLeg_Turmas_Nome_Docente()));
    n.SetLeg_Turmas_Director_Turma(FlagEpoca(o.GetLeg_Turmas_Director_Turma()));
    n.SetLeg_Turmas_Fixa(FlagEpoca(o.GetLeg_Turmas_Fixa()));
    n.SetLeg_Turmas_Codigo_Docentes(FlagEpoca(o.GetLeg_Turmas_Codigo_Docentes()));
    n.SetSalas_Sigla_Turma(FlagEpoca(o.GetSalas_Sigla_Turma()));
    n.SetLegenda_Salas(FlagEpoca(o.GetLegenda_Salas()));
    n.SetLeg_Salas_Fixa(FlagEpoca(o.GetLeg_Salas_Fixa()));
    n.SetLeg_Salas_Codigo_Docente(FlagEpoca(o.GetLeg_Salas_Codigo_Docente()));
    n.SetLeg_Salas_Nome_Docente(FlagEpoca(o.GetLeg_Salas_Nome_Docente()));
    n.SetTempos_Nao_Lectivos_Turmas(FlagEpoca(o.GetTempos_Nao_Lectivos_Turmas()));
    n.SetTempos_Nao_Lectivos_Docentes(FlagEpoca(o.GetTempos_Nao_Lectivos_Docentes()));
    n.SetTempos_Nao_Lectivos_Salas(FlagEpoca(o.GetTempos_Nao_Lectivos_Salas()));
    n.SetCorAulas(o.GetCorAulas());
    n.SetCorDias(o.GetCorDias());
    n.SetCorHoras(o.GetCorHoras());
    n.SetCorTemposVazios(o.GetCorTemposVazios());
    n.SetCorTemposNaoLectivos(o.GetCorTemposNaoLectivos());
}

// The defaults of a term made without a current term (name tables and counts apart).
void Omissoes(TEpoca& n) {
    // Number, code, date and parent are left to CopiaEpoca, as are the name tables and the day and
    // hour counts, which it derives from the template rows.
    n.SetTitulo(QStringLiteral("Titulo"));
    n.SetSubTitulo(QStringLiteral("SubTitulo"));
    n.SetTempos_Hora(1.0);
    n.SetCreditos_Noite(1.0);
    n.SetInicio_Noite(-1);
    // The setters in the list must share one signature, or the loop variable has no single type.
    // This group is switched on, the next one is set to 0.
    for (auto set :
         {&TEpoca::SetLegenda_Docentes, &TEpoca::SetLeg_Docentes_Fixa, &TEpoca::SetContabilizacao_Horas_Extra,
          &TEpoca::SetHoras_Efectivas, &TEpoca::SetHoras_Extraordinarias, &TEpoca::SetGrau_Academico,
          &TEpoca::SetLegenda_Turmas, &TEpoca::SetLeg_Turmas_Sigla_Disciplina,
          &TEpoca::SetLeg_Turmas_Nome_Docente, &TEpoca::SetLeg_Turmas_Fixa, &TEpoca::SetLegenda_Salas,
          &TEpoca::SetLeg_Salas_Fixa, &TEpoca::SetLeg_Salas_Codigo_Docente,
          &TEpoca::SetLeg_Salas_Nome_Docente})
        (n.*set)(1);
    for (auto set :
         {&TEpoca::SetLeg_Turmas_Nome_Disciplina, &TEpoca::SetLeg_Turmas_Director_Turma,
          &TEpoca::SetLeg_Turmas_Codigo_Docentes, &TEpoca::SetSalas_Sigla_Turma,
          &TEpoca::SetLeg_Docentes_Igual_Todos, &TEpoca::SetDuracao_Almoco, &TEpoca::SetInicio_Almoco,
          &TEpoca::SetFim_Almoco, &TEpoca::SetTempos_Nao_Lectivos_Turmas,
          &TEpoca::SetTempos_Nao_Lectivos_Docentes, &TEpoca::SetTempos_Nao_Lectivos_Salas})
        (n.*set)(0);
    n.SetCorAulas(0xFFFFFF);
    n.SetCorDias(0xFFFFFF);
    n.SetCorHoras(0xFFFFFF);
    n.SetCorTemposVazios(CorFaceBotao);
    n.SetCorTemposNaoLectivos(CorFaceBotao);
}

// Text for a message box. A null date gives an empty text and an invalid one a fixed text, so
// Format is called for valid dates alone; 5 February 2024 reads 05/02/2024.
QString TextoData(const CDateTime& d) {
    if (d.GetStatus() == CDateTime::null)
        return QString();
    if (!d.IsValid())
        return QStringLiteral("Invalid DateTime");
    return d.Format(QStringLiteral("%d/%m/%Y"));
}

// The query must name its count N, since the value is read by that name. The result starts at 0.
int Conta(TabHora* tab, const QString& sql) {
    CADORecordset rs(tab->GetDatabase());
    rs.Open(sql, CADORecordset::openQuery);
    long n = 0;
    rs.GetFieldValueLong(QStringLiteral("N"), n);
    return static_cast<int>(n);
}

// The records lose their start and end marks naming a term or week about to be destroyed.
void EsqueceEpoca(TabHora* tab, const TEpoca* e) {
    // Compares addresses, not term numbers, so it must run before the object is destroyed:
    // otherwise the records would keep pointers to freed memory. Both marks are tested separately,
    // as one record may start and end in the same term.
    auto esquece = [e](auto& lista) {
        for (auto& r : lista) {
            if (r && r->GetEpocaInicio() == e)
                r->SetEpocaInicio(nullptr);
            if (r && r->GetEpocaFim() == e)
                r->SetEpocaFim(nullptr);
        }
    };
    esquece(tab->ListaTurmas());
    esquece(tab->ListaSalas());
    esquece(tab->ListaDisciplinas());
    esquece(tab->ListaProfessores());
}

// What ApagaSemanasEm needs of a week's row, copied out so that the recordset is closed before the
// deletes start.
struct LinhaSemana {
    int numero = 0;
    CDateTime data;
    int dias = 0, horas = 0, extra = 0;
};

} // namespace

// The count covers hidden terms too; MoveNext is what passes over them.
OrvoCursorEpoca::OrvoCursorEpoca(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Epocas")) {
    m_nCount = static_cast<int>(tabHora->GetEpocas().size());
}

TEpoca* OrvoCursorEpoca::GetActual() const {
    return Elemento(m_pTabHora->GetEpocas());
}

// Goes to the next visible term: with terms 1 and 2 hidden, the step from 0 lands on 3. When none
// follows, the position stays where it was.
bool OrvoCursorEpoca::MoveNext() {
    const auto& lista = m_pTabHora->GetEpocas();
    // Bounded by the cursor's count and by the list itself, so the index stays inside the list
    // even if the two differ.
    for (int i = m_nPosicao + 1; i < m_nCount && i < static_cast<int>(lista.size()); ++i)
        if (lista[static_cast<size_t>(i)]->GetVisivel()) {
            m_nPosicao = i;
            return true;
        }
    MessageBeep(-1);
    return false;
}

// Names go only when the store answers 1 for their index, meaning that no other row shares them.
// Both callers ask while the row being deleted is still in the table; asked afterwards, the answer
// would no longer count it. Each of the three tables is judged on its own.
void OrvoCursorEpoca::ApagaTabelasNomes(int dias, int horas, int horasExtra) {
    if (m_pTabHora->GetEpocaTabNomeDias(dias) == 1)
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Dias WHERE NumEpoca=?"), {dias});
    if (m_pTabHora->GetEpocaTabNomeHoras(horas) == 1)
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Horas WHERE NumEpoca=?"), {horas});
    if (m_pTabHora->GetEpocaTabNomeHorasExtra(horasExtra) == 1)
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM HorasExtra WHERE NumEpoca=?"), {horasExtra});
}

// Deletes the term, its weeks and what refers to them in one transaction, then removes the term
// from memory. The term object must live through the commit, because the steps queued by
// ApagaSemanasEm use it.
void OrvoCursorEpoca::Apaga() {
    TEpoca* e = GetActual();
    if (!e)
        return;
    if (RecusaDuranteExportacao())
        return;
    // The position is needed after the commit, to erase the same element from the list.
    const int pos = m_nPosicao;
    const int numero = e->GetNumEpoca();
    const bool feito = m_pTabHora->ExecutaTransaccao([&] {
        // A kept week (the current term) refuses the whole delete.
        if (m_pTabHora->ValidaFimValidade(pos) != VALIDACAO_OK || ApagaSemanasEm(e, {}) != TODAS)
            return false;
        // Comes before the DELETE of the term's row, since ApagaTabelasNomes needs that row to be
        // counted still.
        ApagaTabelasNomes(e->GetIndiceTabNomeDias(), e->GetIndiceTabNomeHoras(),
                          e->GetIndiceTabNomeHorasExtra());
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Epocas WHERE NumEpoca=?"), {numero});
        ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Epoca,
                                   ReferenciasRegistos::Chave::Numero(numero));
        return true;
    });
    // A refusal or failure ends here with memory untouched, and the weeks already deleted in the
    // transaction come back with it.
    if (!feito)
        return;
    // The order matters: the marks in other records are cleared first, then erase destroys the
    // term, and last the cursor is told that its record is gone.
    EsqueceEpoca(m_pTabHora, e);
    auto& lista = m_pTabHora->ListaEpocas();
    lista.erase(lista.begin() + pos);
    RetiraActual();
}

// Changes code and start date only. The calendar date given is a limit: the term may start on that
// day or before it.
bool OrvoCursorEpoca::Altera(const QString& sigla, int ano, int mes, int dia, const CDateTime& dataSemanas) {
    TEpoca* e = GetActual();
    if (!e)
        return false;
    CDateTime data;
    data.SetDate(ano, mes, dia);
    // The limit applies only when both dates are valid and the calendar date is not 0, which here
    // stands for no date. Days are compared, so the same day at a later hour passes.
    if (data.IsValid() && dataSemanas.IsValid() && dataSemanas.GetOleDate() != 0.0 &&
        DiaOle(data) > DiaOle(dataSemanas)) {
        ShowErrorBox(
            QStringLiteral("A data de inicio da época tem que ser inferior ou igual à data das semanas de "
                           "calendário !"));
        return false;
    }
    const CDateTime& inicio = e->GetData_Inicio();
    // An invalid date on either side counts as a change, so it goes on to the validation and is
    // not taken for equal.
    const bool igual =
        sigla == e->GetSigla() && data.IsValid() && inicio.IsValid() && DiaOle(data) == DiaOle(inicio);
    if (const auto r = AlteracaoDuranteExportacao(!igual))
        return *r;
    // A changed key is an accepted answer here, because the code and the date are exactly what
    // this method changes.
    const int r = m_pTabHora->ValidaAlteraEpoca(e, sigla, ano, mes, dia);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    if (!EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            const auto dia = [](const CDateTime& d) {
                // An invalid date becomes a database null, not a meaningless number.
                return d.IsValid() ? QVariant(d.GetOleDate()) : CADOValue::Null();
            };
            // Old and new values are given under the same column names, so a change of code alone
            // leaves Data_Inicio as it is in the table.
            ActualizaColunasAlteradas(
                m_pTabHora->GetDatabase(), QStringLiteral("Epocas"),
                {{QStringLiteral("NumEpoca"), e->GetNumEpoca()}},
                {{QStringLiteral("Sigla"), e->GetSigla()}, {QStringLiteral("Data_Inicio"), dia(inicio)}},
                {{QStringLiteral("Sigla"), sigla}, {QStringLiteral("Data_Inicio"), dia(data)}});
            return true;
        }))
        return false;
    // The object is changed last: until the write has succeeded it still supplies the old values
    // for the comparison.
    e->SetSiglaData(sigla, data);
    return true;
}

// Writes one row for a term or a week, inside the caller's transaction. Values are bound by
// position, so a column added to the list needs its question mark and its value at the same place.
// The object must be complete by now, number and parent included. The colours are not among these
// columns: callers follow with CopiaCores.
void OrvoCursorEpoca::InsereLinha(const TEpoca& e) {
    m_pTabHora->ExecutaSQL(
        QStringLiteral(
            "INSERT INTO Epocas (NumEpoca, Sigla, Data_Inicio, Numero_Dias, Numero_Horas, Tempos_Hora, "
            "Inicio_Noite, "
            "Creditos_Noite, IndiceTabNomeDias, IndiceTabNomeHoras, IndiceTabNomeHorasExtra, Titulo, "
            "SubTitulo, "
            "Legenda_Docentes, Contabilizacao_Horas_Extra, Horas_Efectivas, Horas_Extraordinarias, "
            "Grau_Academico, "
            "Leg_Docentes_Fixa, Legenda_Turmas, Leg_Turmas_Sigla_Disciplina, Leg_Turmas_Nome_Disciplina, "
            "Leg_Turmas_Nome_Docente, Leg_Turmas_Director_Turma, Leg_Turmas_Fixa, Salas_Sigla_Turma, "
            "Legenda_Salas, "
            "Leg_Salas_Fixa, Leg_Salas_Codigo_Docente, Leg_Salas_Nome_Docente, Visivel, Duracao_Almoco, "
            "Inicio_Almoco, Fim_Almoco, Consolidada, Tempos_Nao_Lectivos_Turmas, "
            "Tempos_Nao_Lectivos_Docentes, "
            "Tempos_Nao_Lectivos_Salas, Leg_Docentes_Igual_Todos, Leg_Turmas_Codigo_Docentes, IDPai) VALUES "
            "(?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, "
            "?, ?, ?, ?)"),
        {e.GetNumEpoca(),
         e.GetSigla(),
         DiaOle(e.GetData_Inicio()),
         e.GetNumero_Dias(),
         e.GetNumero_Horas(),
         e.GetTempos_Hora(),
         e.GetInicio_Noite(),
         e.GetCreditos_Noite(),
         e.GetIndiceTabNomeDias(),
         e.GetIndiceTabNomeHoras(),
         e.GetIndiceTabNomeHorasExtra(),
         e.GetTitulo(),
         e.GetSubTitulo(),
         FlagEpoca(e.GetLegenda_Docentes()),
         e.GetContabilizacao_Horas_Extra(),
         e.GetHoras_Efectivas(),
         e.GetHoras_Extraordinarias(),
         e.GetGrau_Academico(),
         FlagEpoca(e.GetLeg_Docentes_Fixa()),
         FlagEpoca(e.GetLegenda_Turmas()),
         FlagEpoca(e.GetLeg_Turmas_Sigla_Disciplina()),
         FlagEpoca(e.GetLeg_Turmas_Nome_Disciplina()),
         FlagEpoca(e.GetLeg_Turmas_Nome_Docente()),
         FlagEpoca(e.GetLeg_Turmas_Director_Turma()),
         FlagEpoca(e.GetLeg_Turmas_Fixa()),
         FlagEpoca(e.GetSalas_Sigla_Turma()),
         FlagEpoca(e.GetLegenda_Salas()),
         FlagEpoca(e.GetLeg_Salas_Fixa()),
         FlagEpoca(e.GetLeg_Salas_Codigo_Docente()),
         FlagEpoca(e.GetLeg_Salas_Nome_Docente()),
         FlagEpoca(e.GetVisivel()),
         e.GetDuracao_Almoco(),
         e.GetInicio_Almoco(),
         e.GetFim_Almoco(),
         FlagEpoca(e.GetConsolidada()),
         FlagEpoca(e.GetTempos_Nao_Lectivos_Turmas()),
         FlagEpoca(e.GetTempos_Nao_Lectivos_Docentes()),
         FlagEpoca(e.GetTempos_Nao_Lectivos_Salas()),
         FlagEpoca(e.GetLeg_Docentes_Igual_Todos()),
         FlagEpoca(e.GetLeg_Turmas_Codigo_Docentes()),
         e.GetIDPai()});
}

// Creates a term, or a week when pai is not 0. The settings come from the current term, or from
// defaults when there is none; origem only says whose tables are copied to the new number. The
// object is built apart and joins memory through a queued step.
bool OrvoCursorEpoca::CopiaEpoca(const QString& sigla, int ano, int mes, int dia, int origem,
                                 const TabHora::PartesCopia& partes, int pai, int* criada) {
    if (m_pTabHora->ValidaInsereEpoca(sigla, ano, mes, dia) != VALIDACAO_OK)
        return false;
    CDateTime data;
    data.SetDate(ano, mes, dia);
    // Held apart until the write is committed: its own, or the save it is a part of.
    auto guardada = std::make_shared<std::unique_ptr<TEpoca>>(std::make_unique<TEpoca>());
    // A plain view of the held object, good only until the commit step moves it out. The shared
    // holder lets the queued function own the object, so it is freed also when that function never
    // runs.
    TEpoca* nova = guardada->get();
    int numeroCriado = 0;
    // Remembered so that the box is shown after the transaction has ended, not while it is open.
    bool duplicada = false;
    const bool feito = EmTransaccao([&] {
        // A duplicate has the same code, the same day and the same parent. The same code and day
        // under another term is allowed.
        if (m_pTabHora->TemLinhas(QStringLiteral("SELECT NumEpoca FROM Epocas WHERE Sigla=? AND "
                                                 "CAST(Data_Inicio AS INTEGER)=? AND IDPai=?"),
                                  {sigla, DiaOle(data), pai})) {
            duplicada = true;
            return false;
        }
        // The new term shares the current one's name tables, so no name rows are written on this
        // branch.
        if (const TEpoca* actual = m_pTabHora->GetCurrentEpoca()) {
            CopiaDefinicao(*actual, *nova);
        } else {
            Omissoes(*nova);
            // Without a current term the new one gets name tables of its own: three fresh indices,
            // filled from the template rows stored under NumEpoca 0.
            nova->SetIndiceTabNomeDias(m_pTabHora->GetNovoIndiceTabNomeDias());
            nova->SetIndiceTabNomeHoras(m_pTabHora->GetNovoIndiceTabNomeHoras());
            nova->SetIndiceTabNomeHorasExtra(m_pTabHora->GetNovoIndiceTabNomeHorasExtra());
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO Dias (NumEpoca, NumDia, NomeDia) SELECT ?, NumDia, "
                               "NomeDia FROM Dias WHERE NumEpoca=0"),
                {nova->GetIndiceTabNomeDias()});
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO Horas (NumEpoca, Hora, Nomehora, TipoHora) SELECT ?, "
                               "Hora, Nomehora, TipoHora FROM Horas WHERE NumEpoca=0"),
                {nova->GetIndiceTabNomeHoras()});
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO HorasExtra (NumEpoca, NumHoraExtra, NomehoraExtra) "
                               "SELECT ?, NumHoraExtra, NomehoraExtra FROM HorasExtra WHERE "
                               "NumEpoca=0"),
                {nova->GetIndiceTabNomeHorasExtra()});
            // The counts follow the template: 6 rows in Dias under 0 give a term of 6 days.
            nova->SetNumero_Dias(
                Conta(m_pTabHora, QStringLiteral("SELECT COUNT(*) AS N FROM Dias WHERE NumEpoca=0")));
            nova->SetNumero_Horas(
                Conta(m_pTabHora, QStringLiteral("SELECT COUNT(*) AS N FROM Horas WHERE NumEpoca=0")));
        }
        const int numero = GetFirstFreeNumber(m_pTabHora->GetDatabase(), QStringLiteral("Epocas"),
                                              QStringLiteral("NumEpoca"));
        // Giving up here also undoes the name rows inserted above, as they belong to the same
        // transaction.
        if (numero < 1)
            return false;
        numeroCriado = numero;
        // Fills in what CopiaDefinicao and Omissoes leave out. It must be done before InsereLinha,
        // which reads these values from the object.
        nova->SetNumEpoca(numero);
        nova->SetSigla(sigla);
        nova->SetData_Inicio(data);
        nova->SetVisivel(true);
        nova->SetConsolidada(0);
        nova->SetIDPai(pai);
        InsereLinha(*nova);
        // Below 1 there is no source term: only a parameter set for the new number is saved.
        // Otherwise the tables chosen in partes are copied from origem. A failure of either undoes
        // the whole creation.
        if (origem < 1) {
            ParamOptimizacao parametros(m_pTabHora);
            if (!parametros.Save(m_pTabHora->GetDatabase(), numero))
                return false;
        } else if (!m_pTabHora->CopiaTabelasEpoca(origem, numero, partes, nullptr, nullptr, nullptr, nullptr,
                                                  QString(), nullptr, nova)) {
            return false;
        }
        m_pTabHora->CopiaCores(nova, numero);
        TabHora* tab = m_pTabHora;
        // The lambda takes copies of the store, the holder and the parent number, since this
        // method may have returned by the time it runs.
        m_pTabHora->DepoisDoCommit([tab, guardada, pai] { JuntaEpocaNova(tab, std::move(*guardada), pai); });
        return true;
    });
    if (duplicada)
        ShowErrorBox(QStringLiteral("Épocas duplicadas."));
    if (!feito)
        return false;
    // The record itself may be gone by now: a copy that memory held already is dropped.
    const int numero = numeroCriado;
    // The caller may pass null when it does not need the number. It is set only on success.
    if (criada)
        *criada = numero;
    // A week is not in the list this cursor walks, so count and position stay as they are.
    if (pai != 0)
        return true;
    // A term becomes the current record once it is in the list (after the commit); the cursor,
    // over the terms, stays where it was while a save it is part of goes on.
    auto& lista = m_pTabHora->ListaEpocas();
    m_nCount = static_cast<int>(lista.size());
    // Looked up by number, because the object in the list need not be the one built here. If it is
    // not there yet, the position stays.
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [numero](const auto& e) { return e->GetNumEpoca() == numero; });
    if (it != lista.end())
        m_nPosicao = static_cast<int>(it - lista.begin());
    return true;
}

// Deletes the term's weeks except those in excluidas, within the caller's transaction. The current
// term is kept with a message, the rest go, and the answer is then MANTIDA. The callers treat that
// differently: Apaga undoes everything, ApagaSemanas keeps the other deletes but answers false,
// and GravaSemanas carries on.
OrvoCursorEpoca::Resultado OrvoCursorEpoca::ApagaSemanasEm(TEpoca* epoca, const std::vector<int>& excluidas) {
    std::vector<LinhaSemana> linhas;
    {
        CADORecordset rs(m_pTabHora->GetDatabase());
        rs.Open(QStringLiteral("SELECT NumEpoca, Data_Inicio, IndiceTabNomeDias, IndiceTabNomeHoras, "
                               "IndiceTabNomeHorasExtra FROM Epocas WHERE IDPai=? ORDER BY NumEpoca"),
                {epoca->GetNumEpoca()});
        for (; !rs.IsEof(); rs.MoveNext()) {
            LinhaSemana l;
            long v = 0;
            rs.GetFieldValueLong(QStringLiteral("NumEpoca"), v);
            l.numero = static_cast<int>(v);
            double d = 0;
            rs.GetFieldValueDouble(QStringLiteral("Data_Inicio"), d);
            l.data = CDateTime(d);
            rs.GetFieldValueLong(QStringLiteral("IndiceTabNomeDias"), v);
            l.dias = static_cast<int>(v);
            rs.GetFieldValueLong(QStringLiteral("IndiceTabNomeHoras"), v);
            l.horas = static_cast<int>(v);
            rs.GetFieldValueLong(QStringLiteral("IndiceTabNomeHorasExtra"), v);
            l.extra = static_cast<int>(v);
            // With an empty exclusion list, as Apaga and ApagaSemanas pass, each week of the term
            // is taken.
            if (std::find(excluidas.begin(), excluidas.end(), l.numero) == excluidas.end())
                linhas.push_back(l);
        }
    }
    Resultado resultado = TODAS;
    const TEpoca* actual = m_pTabHora->GetCurrentEpoca();
    for (const LinhaSemana& l : linhas) {
        // Only this week is passed over; the loop goes on with the others.
        if (actual && actual->GetNumEpoca() == l.numero) {
            ShowErrorBox(
                QStringLiteral("Impossivel Apagar Sub-Época: %1. Época Corrente.").arg(TextoData(l.data)));
            resultado = MANTIDA;
            continue;
        }
        // Asked before the week's own row goes, as in Apaga. Weeks sharing one table are handled
        // in turn: with two left, the first finds it still in use and the second removes it.
        ApagaTabelasNomes(l.dias, l.horas, l.extra);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Epocas WHERE NumEpoca=? AND IDPai=?"),
                               {l.numero, epoca->GetNumEpoca()});
        ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Epoca,
                                   ReferenciasRegistos::Chave::Numero(l.numero));
        // Copied because the queued function may run after linhas, and the element l refers to,
        // are gone.
        const int numero = l.numero;
        TabHora* tab = m_pTabHora;
        m_pTabHora->DepoisDoCommit([tab, epoca, numero] {
            // The marks are cleared before ApagaSemana drops the week, since EsqueceEpoca compares
            // its address.
            if (const TEpoca* semana = epoca->GetSemana(numero, epoca->GetNumEpoca()))
                EsqueceEpoca(tab, semana);
            epoca->ApagaSemana(numero);
        });
    }
    return resultado;
}

// The export test is made only when the term has weeks in memory, so a term without any is not
// refused.
bool OrvoCursorEpoca::RecusaApagarSemanas(const TEpoca* epoca) const {
    return epoca && !epoca->GetSemanas().empty() && RecusaDuranteExportacao();
}

bool OrvoCursorEpoca::ApagaSemanas(TEpoca* epoca) {
    // A null term answers false here, whereas GravaSemanas treats it as nothing to do.
    if (!epoca || RecusaApagarSemanas(epoca))
        return false;
    Resultado resultado = TODAS;
    const bool feito = EmTransaccao([&] {
        // The lambda succeeds even when a week was kept, so the other deletes are committed; the
        // kept one shows in the method's answer alone.
        resultado = ApagaSemanasEm(epoca, {});
        return true;
    });
    return feito && resultado == TODAS;
}

// Works out, without touching the database, what saving these weeks would do while an export runs.
// An empty result means no export, or nothing to stop the save; a value is the answer GravaSemanas
// must return.
std::optional<bool> OrvoCursorEpoca::SemanasDuranteExportacao(const TEpoca* epoca,
                                                              const std::vector<CSubEpoca*>& semanas) const {
    if (!m_pTabHora->IsExportacaoEmCurso())
        return std::nullopt;
    // A working copy to cross weeks off. Stored weeks on days 45000 and 45007, given 45000 and
    // 45014: the first is crossed off, 45014 counts as new, and 45007 is left over as a week that
    // would be deleted.
    std::vector<const TEpoca*> guardadas(epoca->GetSemanas().begin(), epoca->GetSemanas().end());
    bool alterada = false;
    for (const CSubEpoca* s : semanas) {
        // Weeks are paired by start day, as the save itself does, so a new name on the same day is
        // a change and not a delete plus an insert.
        const auto igual = std::find_if(guardadas.begin(), guardadas.end(), [s](const TEpoca* g) {
            return g && DiaOle(g->GetData_Inicio()) == DiaOle(s->GetDataInicio());
        });
        if (igual == guardadas.end()) {
            alterada = true;
            continue;
        }
        alterada = alterada || (*igual)->GetSigla() != s->GetNome();
        // Crossed off, so that it is not taken for a deleted week and cannot pair with a second
        // entry of the same day.
        guardadas.erase(igual);
    }
    // Null entries pair with nothing and would otherwise look like weeks to delete.
    guardadas.erase(std::remove(guardadas.begin(), guardadas.end(), nullptr), guardadas.end());
    // Deletes are asked about first; only when they are not refused do new or renamed weeks decide
    // the answer.
    if (!guardadas.empty() && RecusaDuranteExportacao())
        return false;
    return AlteracaoDuranteExportacao(alterada);
}

// Makes the stored weeks match the list given. A week whose start day is stored already keeps its
// row and number and gets the new name; stored weeks not in the list are deleted; the remaining
// entries become new rows. An empty list therefore removes the term's weeks, apart from one that
// is the current term.
bool OrvoCursorEpoca::GravaSemanas(TEpoca* epoca, const std::vector<CSubEpoca*>& semanas) {
    if (!epoca)
        return true;
    // A copy of the pointers, shortened below as weeks are found, so the caller's vector stays
    // whole.
    std::vector<CSubEpoca*> trabalho(semanas.begin(), semanas.end());
    if (!trabalho.empty() && DiaOle(trabalho.front()->GetDataInicio()) < DiaOle(epoca->GetData_Inicio())) {
        ShowErrorBox(
            QStringLiteral("A data de inicio das semanas de calendário tem que ser posterior à data da "
                           "época base !"));
        return false;
    }
    if (const auto r = SemanasDuranteExportacao(epoca, semanas))
        return *r;
    return EmTransaccao([&] {
        std::vector<int> mantidas;
        // Runs from the end because found entries are erased on the way: erasing index 2 moves
        // nothing at 1 or 0, which are still to come.
        for (int i = static_cast<int>(trabalho.size()) - 1; i >= 0; --i) {
            const CSubEpoca* s = trabalho[static_cast<size_t>(i)];
            CADORecordset rs(m_pTabHora->GetDatabase());
            rs.Open(QStringLiteral(
                        "SELECT NumEpoca FROM Epocas WHERE IDPai=? AND CAST(Data_Inicio AS INTEGER)=?"),
                    {epoca->GetNumEpoca(), DiaOle(s->GetDataInicio())});
            if (rs.IsEof())
                continue;
            long v = 0;
            rs.GetFieldValueLong(QStringLiteral("NumEpoca"), v);
            const int numero = static_cast<int>(v);
            rs.Close();
            // Keeps this row out of the delete below.
            mantidas.push_back(numero);
            m_pTabHora->ExecutaSQL(QStringLiteral("UPDATE Epocas SET Sigla=? WHERE NumEpoca=?"),
                                   {s->GetNome(), numero});
            const QString nome = s->GetNome();
            // Finds the week again by number at commit time and carries its own copy of the name,
            // so nothing depends on this loop's variables.
            m_pTabHora->DepoisDoCommit([epoca, numero, nome] {
                if (TEpoca* semana = epoca->GetSemana(numero, epoca->GetNumEpoca()))
                    semana->SetSigla(nome);
            });
            // What is left in trabalho after the loop has no row yet and is inserted further down.
            trabalho.erase(trabalho.begin() + i);
        }
        // Must stand between the two loops: mantidas is complete by now, and the new weeks are not
        // in the table yet. Run after the inserts, it would delete them too, as they are not in
        // the exclusion list.
        ApagaSemanasEm(epoca, mantidas);
        for (const CSubEpoca* s : trabalho) {
            // Asked afresh for each week: the row inserted in the previous turn has taken its
            // number, and rows deleted above have freed theirs.
            const int numero = GetFirstFreeNumber(m_pTabHora->GetDatabase(), QStringLiteral("Epocas"),
                                                  QStringLiteral("NumEpoca"));
            if (numero < 1)
                break;
            // Each week tries to get day names of its own, made from its start date. When none are
            // made it shares the term's, and the shared index is then protected by the test in
            // ApagaTabelasNomes.
            int indiceDias = m_pTabHora->CriaDiasEpoca(s->GetDataInicio(), epoca->GetNumero_Dias());
            if (indiceDias < 1)
                indiceDias = epoca->GetIndiceTabNomeDias();
            auto semana = std::make_shared<std::unique_ptr<TEpoca>>(std::make_unique<TEpoca>());
            TEpoca& w = **semana;
            // Must come before the setters below, because it also copies the term's day-name
            // index, which the week may replace with its own.
            CopiaDefinicao(*epoca, w);
            w.SetVisivel(epoca->GetVisivel());
            w.SetConsolidada(epoca->GetConsolidada());
            w.SetNumEpoca(numero);
            w.SetSigla(s->GetNome());
            w.SetData_Inicio(s->GetDataInicio());
            w.SetIndiceTabNomeDias(indiceDias);
            w.SetIDPai(epoca->GetNumEpoca());
            InsereLinha(w);
            ParamOptimizacao parametros(m_pTabHora);
            // False here undoes the whole save, the renames and deletes included, and the queued
            // steps with them.
            if (!parametros.Save(m_pTabHora->GetDatabase(), numero))
                return false;
            m_pTabHora->CopiaCores(epoca, numero);
            TabHora* tab = m_pTabHora;
            m_pTabHora->DepoisDoCommit([tab, epoca, semana] {
                // Ownership passes from the holder to the term at InsereSemana. The week is made
                // visible in memory whatever the term's own flag, which is the one the row was
                // given.
                TEpoca* nova = semana->release();
                nova->SetVisivel(true);
                tab->CarregaDiasHoras(nova);
                epoca->InsereSemana(nova);
            });
        }
        return true;
    });
}

// Tries the record number, then the code, then the start date. A hit by number ignores the other
// two.
bool OrvoCursorEpoca::Procura(const QString& numero, const QString& sigla, const QString& dataTexto) {
    if (ProcuraNumero(numero))
        return true;
    const auto& lista = m_pTabHora->GetEpocas();
    if (!sigla.isEmpty()) {
        for (int i = 0; i < m_nCount && i < static_cast<int>(lista.size()); ++i) {
            if (!MesmaChave(lista[static_cast<size_t>(i)]->GetSigla(), sigla))
                continue;
            m_nPosicao = i;
            // Without a date the first term with this code is the answer.
            if (dataTexto.isEmpty())
                return true;
        }
    }
    // The date is compared by day, so a time stored with the start does not matter. Text that
    // cannot be read as a date finds nothing.
    CDateTime data;
    if (!dataTexto.isEmpty() && StringToDate(dataTexto, data))
        return ProcuraPrimeiro(lista,
                               [&](const TEpoca& e) { return DiaOle(e.GetData_Inicio()) == DiaOle(data); });
    return false;
}
