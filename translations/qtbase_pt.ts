<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's own texts in the windows, as Portugal writes them where Qt's Brazilian translation, asked after this one, differs. Contexts and sources are Qt's. -->
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Anular</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar tudo</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Anular</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar tudo</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>Copiar endereço da li&amp;gação</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Guardar tudo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sim</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Sim para &amp;todos</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Não</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>Nã&amp;o para todos</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abortar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Rejeitar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Repor</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Repor predefinições</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
    <message>
        <source>Close without Saving</source>
        <translation>Fechar sem guardar</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Show Details...</source>
        <translation>Mostrar pormenores...</translation>
    </message>
    <message>
        <source>Hide Details...</source>
        <translation>Ocultar pormenores...</translation>
    </message>
</context>
<context>
    <name>QIODevice</name>
    <message>
        <source>No such file or directory</source>
        <translation>O ficheiro ou pasta não existe</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permissão negada</translation>
    </message>
    <message>
        <source>file to open is a directory</source>
        <translation>o ficheiro a abrir é uma pasta</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Não há espaço livre no dispositivo</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erro desconhecido</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Demasiados ficheiros abertos</translation>
    </message>
</context>
<context>
    <name>QAbstractSocket</name>
    <message>
        <source>Host not found</source>
        <translation>Servidor não encontrado</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Ligação recusada</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>A ligação excedeu o tempo limite</translation>
    </message>
    <message>
        <source>Trying to connect while connection is in progress</source>
        <translation>Tentativa de ligação com outra ligação em curso</translation>
    </message>
    <message>
        <source>Socket is not connected</source>
        <translation>O socket não está ligado</translation>
    </message>
    <message>
        <source>Socket operation timed out</source>
        <translation>A operação do socket excedeu o tempo limite</translation>
    </message>
    <message>
        <source>Network unreachable</source>
        <translation>Rede inacessível</translation>
    </message>
    <message>
        <source>Operation on socket is not supported</source>
        <translation>Operação de socket não suportada</translation>
    </message>
</context>
<context>
    <name>QNativeSocketEngine</name>
    <message>
        <source>Connection refused</source>
        <translation>Ligação recusada</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>A ligação excedeu o tempo limite</translation>
    </message>
    <message>
        <source>Network operation timed out</source>
        <translation>A operação de rede excedeu o tempo limite</translation>
    </message>
    <message>
        <source>The remote host closed the connection</source>
        <translation>O servidor remoto fechou a ligação</translation>
    </message>
    <message>
        <source>Host unreachable</source>
        <translation>Servidor inacessível</translation>
    </message>
    <message>
        <source>Network unreachable</source>
        <translation>Rede inacessível</translation>
    </message>
    <message>
        <source>Connection reset by peer</source>
        <translation>Ligação reposta pelo outro lado</translation>
    </message>
    <message>
        <source>Network dropped connection on reset</source>
        <translation>A rede perdeu a ligação ao ser reposta</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permissão negada</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>Erro de rede</translation>
    </message>
    <message>
        <source>Temporary error</source>
        <translation>Erro temporário</translation>
    </message>
    <message>
        <source>Out of resources</source>
        <translation>Sem recursos</translation>
    </message>
    <message>
        <source>The address is not available</source>
        <translation>O endereço não está disponível</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erro desconhecido</translation>
    </message>
</context>
<context>
    <name>QHostInfoAgent</name>
    <message>
        <source>Host not found</source>
        <translation>Servidor não encontrado</translation>
    </message>
    <message>
        <source>No host name given</source>
        <translation>Não foi indicado nenhum nome de servidor</translation>
    </message>
    <message>
        <source>Unknown address type</source>
        <translation>Tipo de endereço desconhecido</translation>
    </message>
    <message>
        <source>Invalid hostname</source>
        <translation>Nome de servidor inválido</translation>
    </message>
</context>
<context>
    <name>QHostInfo</name>
    <message>
        <source>No host name given</source>
        <translation>Não foi indicado nenhum nome de servidor</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erro desconhecido</translation>
    </message>
</context>
<context>
    <name>QHttp</name>
    <message>
        <source>Host %1 not found</source>
        <translation>Servidor %1 não encontrado</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Ligação recusada</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Ligação fechada</translation>
    </message>
    <message>
        <source>Host requires authentication</source>
        <translation>O servidor exige autenticação</translation>
    </message>
    <message>
        <source>Proxy requires authentication</source>
        <translation>O proxy exige autenticação</translation>
    </message>
    <message>
        <source>Data corrupted</source>
        <translation>Dados danificados</translation>
    </message>
    <message>
        <source>Unknown protocol specified</source>
        <translation>Foi indicado um protocolo desconhecido</translation>
    </message>
    <message>
        <source>SSL handshake failed</source>
        <translation>A negociação SSL falhou</translation>
    </message>
    <message>
        <source>Too many redirects</source>
        <translation>Demasiados redireccionamentos</translation>
    </message>
    <message>
        <source>Insecure redirect</source>
        <translation>Redireccionamento inseguro</translation>
    </message>
</context>
<context>
    <name>QHttpSocketEngine</name>
    <message>
        <source>Proxy connection refused</source>
        <translation>O proxy recusou a ligação</translation>
    </message>
    <message>
        <source>Proxy denied connection</source>
        <translation>O proxy negou a ligação</translation>
    </message>
    <message>
        <source>Proxy server not found</source>
        <translation>Servidor proxy não encontrado</translation>
    </message>
    <message>
        <source>Proxy server connection timed out</source>
        <translation>A ligação ao servidor proxy excedeu o tempo limite</translation>
    </message>
    <message>
        <source>Did not receive HTTP response from proxy</source>
        <translation>Não foi recebida nenhuma resposta HTTP do proxy</translation>
    </message>
    <message>
        <source>Proxy connection closed prematurely</source>
        <translation>A ligação ao proxy fechou antes do tempo</translation>
    </message>
    <message>
        <source>Error communicating with HTTP proxy</source>
        <translation>Erro na comunicação com o proxy HTTP</translation>
    </message>
    <message>
        <source>Authentication required</source>
        <translation>É necessária autenticação</translation>
    </message>
    <message>
        <source>Error parsing authentication request from proxy</source>
        <translation>Erro ao analisar o pedido de autenticação do proxy</translation>
    </message>
</context>
<context>
    <name>QNetworkReply</name>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation>Erro ao transferir %1 - o servidor respondeu: %2</translation>
    </message>
    <message>
        <source>Protocol "%1" is unknown</source>
        <translation>O protocolo "%1" é desconhecido</translation>
    </message>
    <message>
        <source>Temporary network failure.</source>
        <translation>Falha temporária da rede.</translation>
    </message>
    <message>
        <source>Network session error.</source>
        <translation>Erro na sessão de rede.</translation>
    </message>
</context>
<context>
    <name>QNetworkReplyHttpImpl</name>
    <message>
        <source>Operation canceled</source>
        <translation>Operação cancelada</translation>
    </message>
    <message>
        <source>No suitable proxy found</source>
        <translation>Não foi encontrado nenhum proxy adequado</translation>
    </message>
</context>
<context>
    <name>QNetworkReplyImpl</name>
    <message>
        <source>Operation canceled</source>
        <translation>Operação cancelada</translation>
    </message>
</context>
<context>
    <name>QNetworkAccessManager</name>
    <message>
        <source>Network access is disabled.</source>
        <translation>O acesso à rede está desactivado.</translation>
    </message>
</context>
<context>
    <name>QSaveFile</name>
    <message>
        <source>Filename refers to a directory</source>
        <translation>O nome do ficheiro é o de uma pasta</translation>
    </message>
    <message>
        <source>Existing file %1 is not writable</source>
        <translation>Não é possível escrever no ficheiro existente %1</translation>
    </message>
    <message>
        <source>Writing canceled by application</source>
        <translation>Escrita cancelada pela aplicação</translation>
    </message>
</context>
<context>
    <name>QScrollBar</name>
    <message>
        <source>Scroll here</source>
        <translation>Deslocar aqui</translation>
    </message>
    <message>
        <source>Left edge</source>
        <translation>Extremidade esquerda</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>Right edge</source>
        <translation>Extremidade direita</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Fim</translation>
    </message>
    <message>
        <source>Page left</source>
        <translation>Página para a esquerda</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Página acima</translation>
    </message>
    <message>
        <source>Page right</source>
        <translation>Página para a direita</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Página abaixo</translation>
    </message>
    <message>
        <source>Scroll left</source>
        <translation>Deslocar para a esquerda</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>Deslocar para cima</translation>
    </message>
    <message>
        <source>Scroll right</source>
        <translation>Deslocar para a direita</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Deslocar para baixo</translation>
    </message>
</context>
<context>
    <name>QAccessibleActionInterface</name>
    <message>
        <source>Press</source>
        <translation>Premir</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>Aumentar</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Diminuir</translation>
    </message>
    <message>
        <source>ShowMenu</source>
        <translation>Mostrar menu</translation>
    </message>
    <message>
        <source>SetFocus</source>
        <translation>Dar o foco</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Alternar</translation>
    </message>
    <message>
        <source>Scroll Left</source>
        <translation>Deslocar para a esquerda</translation>
    </message>
    <message>
        <source>Scroll Right</source>
        <translation>Deslocar para a direita</translation>
    </message>
    <message>
        <source>Scroll Up</source>
        <translation>Deslocar para cima</translation>
    </message>
    <message>
        <source>Scroll Down</source>
        <translation>Deslocar para baixo</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Página seguinte</translation>
    </message>
    <message>
        <source>Triggers the action</source>
        <translation>Executa a acção</translation>
    </message>
    <message>
        <source>Increase the value</source>
        <translation>Aumenta o valor</translation>
    </message>
    <message>
        <source>Decrease the value</source>
        <translation>Diminui o valor</translation>
    </message>
    <message>
        <source>Shows the menu</source>
        <translation>Mostra o menu</translation>
    </message>
    <message>
        <source>Sets the focus</source>
        <translation>Dá o foco</translation>
    </message>
    <message>
        <source>Toggles the state</source>
        <translation>Alterna o estado</translation>
    </message>
    <message>
        <source>Scrolls to the left</source>
        <translation>Desloca para a esquerda</translation>
    </message>
    <message>
        <source>Scrolls to the right</source>
        <translation>Desloca para a direita</translation>
    </message>
    <message>
        <source>Scrolls up</source>
        <translation>Desloca para cima</translation>
    </message>
    <message>
        <source>Scrolls down</source>
        <translation>Desloca para baixo</translation>
    </message>
    <message>
        <source>Goes back a page</source>
        <translation>Recua uma página</translation>
    </message>
    <message>
        <source>Goes to the next page</source>
        <translation>Avança uma página</translation>
    </message>
</context>
<context>
    <name>QSpiAccessibleBridge</name>
    <message>
        <source>application</source>
        <translation>aplicação</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>janela</translation>
    </message>
    <message>
        <source>dialog</source>
        <translation>caixa de diálogo</translation>
    </message>
    <message>
        <source>alert message</source>
        <translation>mensagem de alerta</translation>
    </message>
    <message>
        <source>menu bar</source>
        <translation>barra de menus</translation>
    </message>
    <message>
        <source>popup menu</source>
        <translation>menu de contexto</translation>
    </message>
    <message>
        <source>menu item</source>
        <translation>item de menu</translation>
    </message>
    <message>
        <source>separator</source>
        <translation>separador</translation>
    </message>
    <message>
        <source>push button</source>
        <translation>botão</translation>
    </message>
    <message>
        <source>label</source>
        <translation>etiqueta</translation>
    </message>
    <message>
        <source>text</source>
        <translation>texto</translation>
    </message>
    <message>
        <source>graphic</source>
        <translation>imagem</translation>
    </message>
    <message>
        <source>panel</source>
        <translation>painel</translation>
    </message>
    <message>
        <source>filler</source>
        <translation>preenchimento</translation>
    </message>
    <message>
        <source>splitter</source>
        <translation>divisória</translation>
    </message>
    <message>
        <source>progress bar</source>
        <translation>barra de progresso</translation>
    </message>
    <message>
        <source>status bar</source>
        <translation>barra de estado</translation>
    </message>
    <message>
        <source>clock</source>
        <translation>relógio</translation>
    </message>
    <message>
        <source>list</source>
        <translation>lista</translation>
    </message>
    <message>
        <source>list item</source>
        <translation>item de lista</translation>
    </message>
    <message>
        <source>table</source>
        <translation>tabela</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>célula</translation>
    </message>
    <message>
        <source>row header</source>
        <translation>cabeçalho de linha</translation>
    </message>
    <message>
        <source>column header</source>
        <translation>cabeçalho de coluna</translation>
    </message>
    <message>
        <source>scroll bar</source>
        <translation>barra de deslocamento</translation>
    </message>
    <message>
        <source>check box</source>
        <translation>caixa de verificação</translation>
    </message>
    <message>
        <source>section</source>
        <translation>secção</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconhecido</translation>
    </message>
</context>
</TS>
