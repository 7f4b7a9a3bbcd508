#pragma once
// What `sondrelia --help` prints; the manual page is made from the same text.

inline constexpr auto kAjudaPrograma =
    "Uso: sondrelia [--help]\n"
    "\n"
    "O KELVO SONDRELIA, com que o cartório trabalha com a central eletrônica de certidões\n"
    "do estado do Rio de Janeiro: lista os pedidos pagos da central, importa cada um como\n"
    "ato no seu sistema de registro, informa o andamento à central, mantém as exigências e\n"
    "suas mensagens e assina os arquivos das certidões.\n"
    "\n"
    "Arquivos:\n"
    "  Config.ini              os dois bancos de dados, na seção [DATABASE]: SONDRELIA e\n"
    "                          GERENCIAL, cada um como servidor:caminho no servidor\n"
    "  sondrelia-settings.ini  as configurações da instalação: contas, senhas e endereços;\n"
    "                          só o dono do arquivo pode lê-lo\n"
    "Os dois são lidos na pasta do próprio executável quando um dos dois está lá (uma\n"
    "instalação copiada); senão, em /etc/sondrelia/.\n"
    "\n"
    "Arquivos de marcação em /etc/sondrelia/: FNMASKELVO entra como o usuário de suporte,\n"
    "sem login; PROGRAMM mostra o botão \"Copiar...\".\n"
    "\n"
    "O botão \"Atualização\" atualiza uma instalação copiada. Instalado pelo pacote\n"
    "sondrelia, o sistema é atualizado pelo apt.\n"
    "\n"
    "Veja também: sondrelia-cli(1).\n";
