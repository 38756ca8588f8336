"""A loopback SMTP server for the tests (run with Debian's /usr/bin/python3, which has aiosmtpd).

Prints "PORT <n>" once it listens on 127.0.0.1, then serves until its standard input is closed.
Each accepted message <k> (1, 2, ...) is saved in the folder as:
  <k>.eml      the DATA exactly as received
  <k>.summary  one record a line, fields split by tabs, with \\, \t, \n and \r escaped:
               mail_from <addr> | rcpt <addr> | header <name> <decoded value> | defect <text> |
               part <index> <content type> <filename> <file holding the decoded content>
  <k>.part<i>  the decoded content of leaf part <i>, as parsed by Python's email package
"""

import argparse
import asyncio
import os
import sys
import warnings
from email import message_from_bytes, policy

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def escape(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def line(*fields):
    return "\t".join(escape(str(f)) for f in fields) + "\n"


class Handler:
    def __init__(self, folder, refused, refusal_delay):
        self.folder = folder
        self.refused = {r.lower() for r in refused}
        self.refusal_delay = refusal_delay
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            await asyncio.sleep(self.refusal_delay)
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        data = envelope.original_content or envelope.content
        with open(base + ".eml", "wb") as f:
            f.write(data)
        out = [line("mail_from", envelope.mail_from)]
        out += [line("rcpt", r) for r in envelope.rcpt_tos]
        msg = message_from_bytes(data, policy=policy.default)
        for name, value in msg.items():
            out.append(line("header", name, str(value)))
            out += [line("defect", "%s: %r" % (name, d)) for d in getattr(value, "defects", ())]
        index = 0
        for part in msg.walk():
            out += [line("defect", repr(d)) for d in part.defects]
            if part.is_multipart():
                continue
            content = part.get_payload(decode=True) or b""
            path = "%s.part%d" % (base, index)
            with open(path, "wb") as f:
                f.write(content)
            out.append(line("part", index, part.get_content_type(), part.get_filename() or "", path))
            index += 1
        with open(base + ".summary", "w", encoding="utf-8") as f:
            f.writelines(out)
        return "250 Message accepted for delivery"


def authenticator_for(credentials):
    user, _, password = credentials.partition(":")

    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
              and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False)

    return check


async def serve(args):
    loop = asyncio.get_running_loop()
    handler = Handler(args.folder, args.refuse, args.refusal_delay)
    options = {"hostname": "localhost", "loop": loop}
    if args.auth:
        options.update(authenticator=authenticator_for(args.auth), auth_require_tls=False)
    server = await loop.create_server(lambda: SMTP(handler, **options), host="127.0.0.1", port=0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    # The test closes our standard input to stop us.
    await loop.run_in_executor(None, sys.stdin.buffer.read)
    server.close()
    await server.wait_closed()


def main():
    # aiosmtpd warns about its own use of a deprecated session field on every successful AUTH.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--refuse", action="append", default=[], help="a recipient to answer with 550")
    parser.add_argument("--auth", help="user:password that AUTH accepts")
    parser.add_argument("--refusal-delay", type=float, default=0, help="seconds before a refused recipient's answer")
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
