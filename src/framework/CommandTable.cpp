/*
 * Holds the program's commands with their texts and answers questions about a command by its
 * number. Comandos builds the list once; Procura indexes that same list on first use and hands out
 * pointers into it, from which the action registry takes the menu text and the prompt of an
 * action. FlagAberta and OutrosAbertos do not read the list: they are small fixed relations
 * between command numbers, one folding two commands into one number, the other naming the commands
 * tied to a given one. Nothing here changes once built, so a pointer or reference received may be
 * kept while the program runs.
 */
#include "framework/CommandTable.h"

#include <map>

// Each row gives the number, the menu text, the prompt and a string of letters. In the menu text,
// & marks the mnemonic and a tab sets off the shortcut. The action registry splits the prompt at
// its first line break: for 32819, "Grava os horários na época corrente" goes to the status tip
// and "Gravar" to the tool tip. A prompt without a line break is all status tip, and the tool tip
// is then made from the menu text: 32840 gets "Inserir Registo", without the & and the shortcut.
const std::vector<SComando>& CCommandTable::Comandos() {
    // The number identifies a command, not its text: "&Calendário" stands in 33185, 33186 and
    // 33187, among others, so a new row needs a number of its own. The order of the rows plays no
    // part in the lookup. A row with empty texts, such as 33029, is still found, and its action
    // gets an empty text, whereas a number without a row gets the number itself as text. The
    // registry reads the text and the prompt with QString::fromUtf8, so the accented literals must
    // be compiled as UTF-8.
    static const std::vector<SComando> comandos = {
        // É&poca
        {32834, "&Abrir...", "Abre outra época ou semana\nAbrir Época", "R"},
        {32819, "&Gravar", "Grava os horários na época corrente\nGravar", "TR"},
        {32818, "Gra&var como...", "Grava os horários numa nova época\nGravar como", "TR"},
        {32815, "&Copiar...", "Copia uma época para outra\nCopiar Época", "TR"},
        {114, "&Juntar...",
         "Junta dados duma época com a mesma definição de horário na época corrente\nJuntar Épocas", "TCR"},
        {32835, "Con&solidar...", "Consolida as épocas anteriores à época escolhida\nConsolidar", "TR"},
        {32820, "Con&figurar...", "Configura a época corrente\nConfigurar", "TR"},
        {32771, "&Estatísticas", "Estatísticas da época corrente\nEstatísticas", "TR"},
        {57665, "Sai&r", "Sai da aplicação\nSair", ""},
        // &Otimização
        {32927, "&Parâmetros", "Parâmetros de otimização", "TR"},
        {32962, "&Opções", "Opções de otimização", "TR"},
        {32940, "&Colocação Inicial", "Colocação inicial das aulas.\nColocação inicial", "TCRL"},
        {32945, "&Incremental...", "Colocação incremental por turma das aulas ainda não inseridas.", "TCRL"},
        {32944, "I&terativa", "Otimização iterativa das aulas de todos os horários", "TCRL"},
        {32943, "Inter&romper", "Interromper otimização", ""},
        {33031, "Tabu Search", "", ""},
        {33030, "New SA", "", ""},
        {33032, "Hill Climbing", "", ""},
        // &Horário
        {32810, "&Turma...", "Horário da turma ...\nHorário da Turma", "TR"},
        {32808, "&Docente...", "Horário do docente ...\nHorário do Docente", "TR"},
        {32809, "&Sala...", "Horário da sala ...\nHorário da Sala", "TR"},
        {32921, "Dis&ciplina da turma...", "Horário da disciplina da turma...\nHorário da Disciplina", "TR"},
        {32991, "&Turmas...", "Copia as preferências duma turma para outra(s)", "TR"},
        {32992, "&Docentes...", "Copia as preferências dum docente para outro(s)", "TR"},
        {32993, "&Salas...", "Copia as preferências duma sala para outra(s)", "TR"},
        {32994, "Dis&ciplinas...", "Copia as preferências duma disciplina para outra(s)", "TR"},
        // &Tabela
        {32799, "É&poca", "Abre a tabela de épocas\nÉpocas", "RO"},
        {32800, "Tip&o de Sala", "Abre a tabela dos tipos de sala\nTipos de Sala", "TRO"},
        {32801, "&Sala", "Abre a tabela das salas\nSalas", "TRO"},
        {32802, "&Categoria", "Abre a tabela das categorias dos docentes\nCategorias", "TRO"},
        {33026, "&Grupo de Docentes", "Abre a tabela dos grupos de docentes\nGrupos de Docentes", "TRO"},
        {32803, "&Docente", "Abre a tabela dos docentes\nDocentes", "TRO"},
        {32804, "D&isciplina", "Abre a tabela das disciplinas\nDisciplinas", "TRO"},
        {33105, "C&urso", "Abre a tabela dos cursos\nCursos", "TRO"},
        {32805, "&Turma", "Abre a tabela das turmas\nTurmas", "TRO"},
        // &Atribuição
        {33006, "De&finir Atribuições", "Definição de atribuições para a época corrente\nDefinir Atribuições",
         "TRO"},
        {32951, "&Agrupar Disciplinas", "Agrupar Disciplinas\nAgrupar Disciplinas", "TRO"},
        {32957, "&Espaçamento Disciplinas", "Espaçamento de Disciplinas\nEspaçamento de Disciplinas", "TRO"},
        {33005, "D&iretor Turma",
         "Definir os Diretores de Turma para a época corrente\nDefinir Diretores de Turma", "TRO"},
        {32807, "Disciplina-&Turma...", "Atribuição de disciplina(s) a uma turma\nAtribuição de Disciplinas",
         "TRO"},
        {32806, "Docente-&Disciplina...", "Atribuição de docente(s) a uma disciplina\nAtribuição de Docentes",
         "TRO"},
        // &Relatório
        {32930, "Horário das &Turmas", "Mapa  com os horários das turmas", "TRO"},
        {32929, "Horário dos &Docentes", "Mapa com os horários dos docentes", "TRO"},
        {32932, "Horário das &Salas", "Mapa com os horários das salas", "TRO"},
        {32975, "Horário da D&isciplina", "Mapa com os horários da disciplina por turma", "TRO"},
        {32797, "Aulas por Atri&buir", "Lista das aulas por atribuir", "TRO"},
        {32963, "A&ulas sem Sala", "Lista das aulas sem sala", "TRO"},
        {32969, "Salas Va&zias", "Lista das salas vazias", "TRO"},
        {32948, "Docentes &Atribuidos", "Lista das disciplinas atribuidas a todos os docentes", "TRO"},
        {32772, "Disciplinas sem &Professor", "Lista das disciplinas sem professor", "TRO"},
        {32798, "&Horários Incompletos", "Lista dos docentes com horários incompletos", "TRO"},
        {32780, "Lista de Crédit&os", "Lista os créditos dos docentes", "TRO"},
        {33020, "Docentes com &Cargos ...", "Lista dos docentes com o serviço extra letivo ...", "TRO"},
        {32964, "&Restrições Violadas", "Lista de restrições violadas", "TRO"},
        // &Ferramentas
        {32824, "&Turmas...", "Imprime o(s) horário(s) da(s) turma(s)", "T"},
        {32823, "&Docentes...", "Imprime o(s) horário(s) do(s) docente(s)", "T"},
        {32822, "&Salas...", "Imprime o(s) horário(s) da(s) sala(s)", "T"},
        {33185, "&Calendário", "Imprime os horários das turmas nas semanas selecionadas", ""},
        {33186, "&Calendário", "Imprime os horários dos professores nas semanas selecionadas", ""},
        {33187, "&Calendário", "Imprime os horários das salas nas semanas selecionadas", ""},
        {32999, "&Turmas...", "Exporta o(s) horário(s) da(s) turma(s)", "T"},
        {32998, "&Docentes...", "Exporta o(s) horário(s) do(s) docente(s)", "T"},
        {33001, "&Salas...", "Exporta o(s) horário(s) da(s) sala(s)", "T"},
        {32980, "É&poca", "Exporta o(s) horário(s) da(s) turma(s)", "T"},
        {32981, "É&poca", "Exporta o(s) horário(s) do(s) docente(s)", "T"},
        {32982, "É&poca", "Exporta o(s) horário(s) da(s) sala(s)", "T"},
        {33188, "&Calendário", "Exporta os horários das turmas nas semanas selecionadas", ""},
        {33190, "&Calendário", "Exporta os horários dos docentes nas semanas selecionadas", ""},
        {33192, "&Calendário", "Exporta os horários das salas nas semanas selecionadas", ""},
        {33003, "C&opiar Base Dados ...", "Copia época(s) da base de dados para outro ficheiro", "TR"},
        {33034, "&Ler Base Dados ...", "Ler época(s) de uma base de dados externa...", "TR"},
        {32966, "Limpar &Violações", "Limpa as condições que estão a ser violadas", "TR"},
        {32968, "&Reuniões...", "Conjunto de turmas para reuniões", "TR"},
        {33041, "Exportar para &SIGE", "Exportar época para SIGE", "TR"},
        {33042, "Exportar para &GIAE", "Exportar época para GIAE", "TR"},
        {111, "Exportar para I&NOVAR", "Exportar horários para sistema INOVAR", "TR"},
        {113, "Importar de SiGES-&DIGITALIS", "Importar do sistema SiGES-DIGITALIS", "TR"},
        {33154, "&Todas as Aulas", "Exportar todas as aulas para o sistema SiGES-DIGITALIS", ""},
        {33155, "Aulas dos &Docentes...",
         "Exportar todas as aulas dos docentes selecionados para o sistema SiGES-DIGITALIS", ""},
        {121, "Importar da plataforma &NONIO", "Importar dados da plataforma NONIO", "TCRK"},
        {33193, "Exportar para a plataforma N&ONIO",
         "Exporta os horários da época para um ficheiro XML compativel com a plataforma NONIO", "TCRK"},
        {33194, "&Calendário",
         "Exporta os horários de todas as semanas para um ficheiro XML compativel com a plataforma NONIO",
         "TCRK"},
        {33033, "&Distância entre Soluções", "Cálculo da distância entre soluções", ""},
        // &Janela
        {57650, "&Cascata", "Coloca em cascata todas as janelas", ""},
        {57652, "&Ajustar", "Ajusta todas as janelas", ""},
        {33196, "Modo &Flutuante", "Coloca ou retira as janelas de modo flutuante", ""},
        {32947, "Fecha &tudo", "Fecha todas as janelas abertas", ""},
        {32961, "Barra de Ferramentas", "Mostrar / esconder barra de ferramentas", ""},
        // Aj&uda
        {32817, "&Indice", "Mostra o indice para o sistema de ajuda", ""},
        {57664, "&Acerca...", "Mostra a informação do programa, o número da versão e o copyright\nAcerca",
         ""},
        {33096, "Utilizadores", "", ""},
        // Commands that no menu item carries.
        {32773, "", "Informa como se utiliza o sistema de ajuda", ""},
        {32965, "", "Compacta a base de dados", "TR"},
        {33023, "", "Lista das aulas sobrepostas na turma.", "TRO"},
        {33022, "", "", "TCR"},
        {33029, "", "", ""},
        // The timetable windows' undo, on the main frame.
        {33037, "A&nular\tCtrl+Z", "Anula a última alteração do horário\nAnular", ""},
        // Commands of the child windows (their views handle them).
        {32794, "&Gravar\tCtrl+S", "Grava o horário\nGravar", ""},
        {32813, "&Fechar\tCtrl+F4", "Fecha este documento\nFechar", ""},
        {32789, "&Editar...\tF7", "Edição da tabela\nEditar", ""},
        {32787, "&Turma...", "Escolhe outra turma\nTurma", ""},
        {32840, "&Inserir Registo\tIns", "Cria um novo registo", ""},
        {32836, "&Apagar Registo\tCtrl+Del", "Apaga o registo corrente", ""},
        {32837, "Pro&curar...\tF9", "Procura por um registo", ""},
        {32838, "&Listar...\tF8", "Lista os registos desta tabela\nListar", ""},
        {32846, "An&terior\tF10", "Registo anterior\nAnterior", ""},
        {32845, "&Seguinte\tF11", "Registo seguinte\nSeguinte", ""},
        {32847, "&Primeiro\tCtrl+F10", "Primeiro registo da tabela\nPrimeiro", ""},
        {32848, "Ú&ltimo\tCtrl+F11", "Último registo da tabela\nÚltimo", ""},
        {32839, "", "", ""},
        {57634, "&Copiar\tCtrl+C", "Copia a selecção para a Área de Transferência", ""},
        {57635, "C&ortar\tCtrl+X", "Corta a selecção e coloca-a na Área de Transferência", ""},
        {57637, "Co&lar\tCtrl+V", "Insere o conteúdo da Área de Transferência na posição do cursor", ""},
        {33018, "A&nular\tCtrl+Z", "Anula a última alteração\nAnular", ""},
        // The assignment editor's commands (its view handles them).
        {33009, "Atribuir T&urma", "Atribui turmas\nAtribuir Turma", ""},
        {33007, "Atribuir D&isciplina", "Atribui uma disciplina\nAtribuir Disciplina", ""},
        {33008, "Atribuir D&ocente", "Atribui docentes\nAtribuir Docente", ""},
        {33150, "&Copiar Atribuição", "Copia a atribuição da turma para outras turmas\nCopiar Atribuição",
         ""},
        {33010, "A&pagar Atribuição", "Apaga a atribuição selecionada\nApagar Atribuição", ""},
        {33013, "", "", ""},
        {33011, "", "", ""},
        {33016, "Al&terar Atribuição", "Altera a atribuição selecionada\nAlterar Atribuição", ""},
        {115, "&Selecionar todos\tCtrl+T", "Marca todos os registos\nSelecionar todos", ""},
        {116, "&Remover todos\tCtrl+R", "Desmarca todos os registos\nRemover todos", ""},
        {472, "Repl&icar Calendário...", "Replica as turmas marcadas nas semanas de calendário\nReplicar",
         ""},
        {32790, "&Visualização Impressão", "Visualização da impressão\nVisualizar", ""},
        {32791, "&Imprimir", "Imprime\nImprimir", ""},
        {32811, "Proibir", "Impede a colocação de aulas\nProibir", ""},
        {32914, "Primeira escolha", "Horas letivas de primeiro nivel de preferência\nPrimeira escolha", ""},
        {32915, "Segunda escolha", "Horas letivas de segundo nivel de preferência\nSegunda escolha", ""},
        {32916, "Terceira escolha", "Horas letivas de terceiro nivel de preferência\nTerceira escolha", ""},
        {32922, "&Fixar Aula", "Fixa ou liberta as aulas selecionadas\nFixar Aula", ""},
        {32935, "&Exportar...\tCtrl+E", "Exporta a lista\nExportar", ""},
        // The timetable windows' own commands.
        {32776, "&Apagar\tDel", "Apaga as aulas ou as marcas selecionadas", ""},
        {32778, "&Inserir\tIns", "Insere aula no horário", ""},
        {32777, "&Mudar Sala", "Muda a sala das aulas selecionadas", ""},
        {32784, "&Apagar aulas\tCtrl+T", "Apaga todas as aulas do horário", ""},
        {32812, "&Proibir", "Impede a colocação de aulas", ""},
        {32918, "P&rimeira Escolha", "Horas letivas de primeiro nivel de preferência", ""},
        {32919, "&Segunda Escolha", "Horas letivas de segundo nivel de preferência", ""},
        {32920, "&Terceira Escolha", "Horas letivas de terceiro nivel de preferência", ""},
        {32985, "A&pagar preferências", "Apaga as preferências do horário", ""},
        {32782, "&Legenda", "Abre/Fecha a janela com uma legenda", ""},
        {32783, "&Disciplinas", "Abre/Fecha a lista de Disciplinas", ""},
        {32781, "&Observações", "Observações do horário do docente", ""},
        {32971, "Ocupa a sala", "Ocupa a sala", ""},
        {32946, "&Exportar...\tCtrl+E", "Exporta o horário para um ficheiro\nExportar", ""},
    };
    // Returned by reference to the one static list. Procura keeps the addresses of its rows, so a
    // copy returned here would leave those pointers dangling, and so could a list that still grew
    // after the index was built.
    return comandos;
}

// The row of a command, or null when no row has that number. A caller must test for null, as the
// action registry does: it then uses the number as the action's text and sets neither status tip
// nor tool tip. The pointer leads into the static list, so the caller must not delete it, and each
// call with the same number gives the same pointer.
const SComando* CCommandTable::Procura(int id) {
    // The lambda runs once, at the first call, and later calls go straight to the search. Calling
    // Comandos inside it completes the list before the map, whichever method is used first. Local
    // statics are destroyed in the reverse order of their completion, so the map also goes before
    // the rows it points to.
    static const std::map<int, const SComando*> porId = [] {
        std::map<int, const SComando*> m;
        // The loop variable must stay a reference: the map stores its address, and a copy would
        // end with each pass. emplace leaves a key that is already there alone, so if two rows had
        // the same number the first would be the one found.
        for (const SComando& c : Comandos())
            m.emplace(c.id, &c);
        return m;
    }();
    // 32819 finds the row of "&Gravar"; 1 is the number of no row and gives null. The search uses
    // find because the map is const and an unknown number must not add an entry.
    const auto it = porId.find(id);
    return it == porId.end() ? nullptr : it->second;
}

// The number that stands for a command where its open flag is concerned: its own, except that
// ID_AULAS_SOBREPOSTAS answers with ID_SALAS_VAZIAS. The two commands thus share one flag and
// cannot be told apart by it. Code that sets a flag and code that tests it must both pass the
// number through here, or a flag stored under ID_AULAS_SOBREPOSTAS itself would be missed by a
// test under the mapped number. The number is not looked up in the table, so an unknown one comes
// back as it is.
int CCommandTable::FlagAberta(int id) {
    return id == ID_AULAS_SOBREPOSTAS ? ID_SALAS_VAZIAS : id;
}

// The commands tied to the given one among the assignment windows. The relation runs both ways:
// 33006 lists 32951, and 32951 lists 33006. 33006 and 32807 are tied to each other and to the
// remaining four, while those four, 32806, 32951, 32957 and 33005, list just these two and not one
// another. No command lists itself. Whoever adds a number to one row must add the matching number
// to the other row, or the answer would depend on which of the two commands is asked about.
const std::vector<int>& CCommandTable::OutrosAbertos(int id) {
    // The answer for a command without ties. It is static because the method returns a reference,
    // and an ordinary local vector would be gone by the time the caller read it.
    static const std::vector<int> nenhum;
    // 33006 the assignment editor, 32806 and 32807 the assignment forms, 32951, 32957 and 33005
    // the subject-group, spacing and class-director forms.
    static const std::map<int, std::vector<int>> outros = {
        {33006, {32806, 32807, 32951, 32957, 33005}},
        {32951, {33006, 32807}},
        {32957, {33006, 32807}},
        {33005, {33006, 32807}},
        {32807, {33006, 32806, 32951, 32957, 33005}},
        {32806, {33006, 32807}},
    };
    // 32806 finds 33006 and 32807; 32819 has no entry and gets the empty list, so a caller can
    // loop over the answer without testing it first. The reference leads into static data, so
    // nothing is copied.
    const auto it = outros.find(id);
    return it == outros.end() ? nenhum : it->second;
}
